// Fuzz target: the readers of the two promotion texts (the rules text and the exit rules), which
// read whatever the maker's server sends. The same input goes to both. Checked: what the readers
// promise of any text — values within their size cap, application ids either empty or package names
// (so no store link is ever built from junk), and store links only for package names.
// Depends on: promotion/promotion_rules.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "promotion/promotion_rules.h"

namespace {

void checkId(const std::string& id) {
    SLS_FUZZ_CHECK(id.empty() || promotion::isPackageName(id));
    SLS_FUZZ_CHECK(promotion::storeLinkFor(id).empty() == id.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    const promotion::PromotionRules rules = promotion::parsePromotionRules(text);
    for (const std::string& value : rules.values) SLS_FUZZ_CHECK(value.size() <= promotion::kMaxValueBytes);
    for (const std::string& id : rules.newAppIds) checkId(id);
    checkId(rules.promotedAppId);
    SLS_FUZZ_CHECK(rules.firstSwitch == (rules.values[0] == "on"));

    const promotion::ExitRules exitRules = promotion::parseExitRules(text);
    for (const std::string& id : exitRules.ids) checkId(id);
    SLS_FUZZ_CHECK(exitRules.imageUrl.size() <= promotion::kMaxValueBytes);

    (void)promotion::readLeadingInt(text);
    return 0;
}
