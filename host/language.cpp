// Language: the locale names tried in order; see language.h.
#include "host/language.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace host {
namespace {

// The codes a locale name may stand for, most precise first: "pt_BR.UTF-8@x" -> pt_BR, pt.
std::vector<std::string> candidates(std::string name) {
    // Codeset and modifier go first, so that "C.UTF-8" is seen as "C"; "pt-br.UTF-8" ends as
    // pt_BR, then pt.
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {Language::kSource};
    for (char& c : name)
        if (c == '-') c = '_';
    const size_t bar = name.find('_');
    std::string language = name.substr(0, bar);
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> out;
    // An empty name, or one such as "_BR", yields no candidates and so matches nothing.
    if (language.empty()) return out;
    if (bar != std::string::npos) {
        std::string territory = name.substr(bar + 1);
        for (char& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!territory.empty()) out.push_back(language + "_" + territory);
    }
    out.push_back(language);
    return out;
}

// Only names made of letters and '_' reach the file system.
bool plainCode(const std::string& code) {
    // Refusing dots, slashes and digits keeps the name to one folder under lang/. "es_419" fails
    // here, and match() goes on to "es".
    if (code.empty() || code.size() > 16) return false;
    for (char c : code)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string match(const std::string& name, const Language::Available& available) {
    for (const std::string& code : candidates(name))
        if (plainCode(code) && (code == Language::kSource || available(code))) return code;
    return {};
}

}  // namespace

LanguageChoice Language::choose(const std::string& option, const Environment& environment, const Available& available) {
    // An explicit option never falls back to the environment; an empty code tells the caller that
    // it matched nothing.
    if (!option.empty()) return {match(option, available), "--lang"};
    if (const char* list = environment("LANGUAGE"); list && *list) {
        const std::string preferences = list;
        size_t start = 0;
        // With only fr present, "de:fr" fails on de and returns fr. The last entry has no colon,
        // so its end is the string's size and the next start lies past it, which stops the loop.
        // If nothing matches, the locale variables below are still consulted.
        while (start <= preferences.size()) {
            size_t end = preferences.find(':', start);
            if (end == std::string::npos) end = preferences.size();
            if (std::string code = match(preferences.substr(start, end - start), available); !code.empty())
                return {code, "LANGUAGE"};
            start = end + 1;
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(variable);
        // A variable set to the empty string counts as unset.
        if (!value || !*value) continue;
        const std::string code = match(value, available);
        return {code.empty() ? kSource : code, variable};
    }
    return {kSource, "default"};
}

bool Language::inAssets(const std::string& assetRoot, const std::string& code) {
    if (code == kSource) return true;
    struct stat st {};
    const std::string path = assetRoot + (assetRoot.empty() || assetRoot.back() == '/' ? "" : "/") + folder(code);
    // The name check comes first, so a code that fails it never reaches stat().
    return plainCode(code) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Language::listed(const std::string& assetRoot) {
    std::vector<std::string> codes;
    std::error_code ec;
    // With the error code passed in, a missing lang folder gives an empty loop rather than an
    // exception, and the answer is just "en".
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(assetRoot) / "lang", ec))
        if (entry.is_directory(ec) && plainCode(entry.path().filename().string()))
            codes.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting gives the same message for the same folders.
    std::sort(codes.begin(), codes.end());
    std::string out = kSource;
    for (const std::string& code : codes) out += ", " + code;
    return out;
}

std::string Language::folder(const std::string& code) { return code == kSource ? std::string() : "lang/" + code; }

}  // namespace host
