// Fuzz target: the UTF-8 <-> UTF-16 conversions the JNI layer uses for Java strings (no JVM needed:
// the JNI side only hands the UTF-16 characters through). The input is read both as UTF-8 text and
// as UTF-16 code units. Checked: one round trip through either side gives text that survives every
// further round trip unchanged (malformed pieces become U+FFFD once, and only once).
// Depends on: bridge/utf16.h.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bridge/utf16.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    const std::string once = bridge::utf16ToUtf8(bridge::utf8ToUtf16(text));
    SLS_FUZZ_CHECK(bridge::utf16ToUtf8(bridge::utf8ToUtf16(once)) == once);

    std::u16string units(size / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    const std::u16string unitsOnce = bridge::utf8ToUtf16(bridge::utf16ToUtf8(units));
    SLS_FUZZ_CHECK(bridge::utf8ToUtf16(bridge::utf16ToUtf8(unitsOnce)) == unitsOnce);
    return 0;
}
