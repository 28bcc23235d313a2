// Language: which language the game speaks and shows. The command line's `--lang CODE`, else the
// desktop's locale variables in gettext's order: LANGUAGE (a colon-separated list of preferences,
// each tried in turn), then the first of LC_ALL, LC_MESSAGES and LANG that is set; else English.
// A locale name ("pt_BR.UTF-8@euro") is tried whole (language_TERRITORY, "pt-BR" read as "pt_BR")
// and then as its language alone ("fr_CA" finds "fr"); "C" and "POSIX" are English. Only a
// language the asset tree has is chosen: English (the common folders) or a folder lang/<code>/.
// A set locale variable whose language the game does not have means English (a later variable is
// not consulted, as the desktop would not); an unknown `--lang` is an error.
// Depends on: nothing of the game (the caller hands in the environment and the asset tree).
#pragma once

#include <functional>
#include <string>

namespace host {

struct LanguageChoice {
    std::string code;   // "en", "es", "pt_BR", ...; empty when `--lang` named a language not there
    std::string from;   // "--lang", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" or "default"
};

class Language {
public:
    static constexpr const char* kSource = "en";

    using Environment = std::function<const char*(const char* name)>;
    using Available = std::function<bool(const std::string& code)>;

    static LanguageChoice choose(const std::string& option, const Environment& environment, const Available& available);
    // The asset tree's own answer to `available`: English, or lang/<code>/ under the asset root.
    static bool inAssets(const std::string& assetRoot, const std::string& code);
    // The languages the asset tree has, for a message: "en, de, es".
    static std::string listed(const std::string& assetRoot);
    // The folder of a language's files under the asset root, for FileUtils' language layer:
    // "" for English (the common folders), "lang/<code>" otherwise.
    static std::string folder(const std::string& code);
};

}  // namespace host
