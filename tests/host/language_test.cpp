// Language: --lang over the locale variables in gettext's order, locale names read down to a
// language the asset tree has, English when none; and the asset tree's own answer.
#include "host/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "test_support/temp_folder.h"

namespace host {
namespace {

// One row of the table: what the user gave, and the choice that must follow. A variable missing
// from the map is unset, which differs from one present with an empty value.
struct Case {
    const char* name;
    std::string option;
    std::map<std::string, std::string> environment;
    std::string code;  // expected
    std::string from;  // expected
};

// The languages of these cases' asset tree.
const std::set<std::string> kHave = {"es", "fr", "de", "it", "pt_BR"};

class LanguageOrder : public ::testing::TestWithParam<Case> {};

TEST_P(LanguageOrder, ChoosesTheFirstThatNamesALanguageTheGameHas) {
    const Case& c = GetParam();
    // The environment and the asset tree are passed in as functions, so the cases depend neither
    // on the variables of the machine running them nor on files.
    const LanguageChoice got = Language::choose(
        c.option,
        [&c](const char* name) {
            auto it = c.environment.find(name);
            // Null stands for an unset variable, as with getenv. The other pointer is into the
            // test's parameter, which outlives the call.
            return it == c.environment.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
        },
        [](const std::string& code) { return kHave.count(code) > 0; });
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.from, c.from);
}

// A LANGUAGE list is walked until a code fits: in "ja:pt_BR:fr", ja is not in kHave and pt_BR is,
// so fr is not reached. A list with no match passes on to the locale variables, but the first of
// those that is set decides alone: LC_ALL=ja_JP.UTF-8 gives English from LC_ALL although LANG
// names Spanish. Likewise --lang ja is not replaced by the German of LANG. For pt_PT the territory
// is dropped, and plain pt is not in kHave either, so the result is English.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageOrder,
    ::testing::Values(
        Case{"nothing_set", "", {}, "en", "default"},
        Case{"option_over_everything", "fr", {{"LANGUAGE", "de"}, {"LC_ALL", "es_ES.UTF-8"}}, "fr", "--lang"},
        Case{"option_as_a_locale_name", "pt-BR", {}, "pt_BR", "--lang"},
        Case{"option_english", "en", {{"LANG", "de_DE.UTF-8"}}, "en", "--lang"},
        Case{"option_unknown_is_refused", "ja", {{"LANG", "de_DE.UTF-8"}}, "", "--lang"},
        Case{"option_never_a_path", "../es", {}, "", "--lang"},
        Case{"language_over_lc_all", "", {{"LANGUAGE", "it"}, {"LC_ALL", "es_ES.UTF-8"}}, "it", "LANGUAGE"},
        Case{"language_list_in_order", "", {{"LANGUAGE", "ja:pt_BR:fr"}, {"LANG", "de_DE"}}, "pt_BR", "LANGUAGE"},
        Case{"language_list_without_ours_falls_to_the_locale", "", {{"LANGUAGE", "ja:ko"}, {"LANG", "de_DE"}}, "de", "LANG"},
        Case{"lc_all_over_lc_messages", "", {{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}}, "fr", "LC_ALL"},
        Case{"lc_messages_over_lang", "", {{"LC_MESSAGES", "de_AT@euro"}, {"LANG", "es_ES"}}, "de", "LC_MESSAGES"},
        Case{"empty_variables_are_not_set", "", {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "es_MX.UTF-8"}}, "es", "LANG"},
        Case{"territory_kept_when_there", "", {{"LANG", "pt_BR.UTF-8"}}, "pt_BR", "LANG"},
        Case{"territory_dropped_when_not", "", {{"LANG", "fr_CA.UTF-8"}}, "fr", "LANG"},
        Case{"another_portuguese_is_not_brazils", "", {{"LANG", "pt_PT.UTF-8"}}, "en", "LANG"},
        Case{"c_locale_is_english", "", {{"LC_ALL", "C.UTF-8"}, {"LANG", "es_ES"}}, "en", "LC_ALL"},
        Case{"locale_without_ours_is_english", "", {{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "es_ES"}}, "en", "LC_ALL"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// English needs no folder under lang, yet it is found and listed first. The empty fr folder counts
// too, so a language's presence depends on its folder and not on what is inside. "es/sounds" does
// exist on disk and is still refused, because a code must be a single name and not a path.
TEST(LanguageInAssets, EnglishIsTheCommonFoldersAndAnotherLanguageAFolderOfItsOwn) {
    testing_support::TempFolder root{"language_test"};
    std::filesystem::create_directories(root.path() + "/lang/es/sounds");
    std::filesystem::create_directories(root.path() + "/lang/fr");
    EXPECT_TRUE(Language::inAssets(root.path(), "en"));
    EXPECT_TRUE(Language::inAssets(root.path(), "es"));
    EXPECT_FALSE(Language::inAssets(root.path(), "de"));
    EXPECT_FALSE(Language::inAssets(root.path(), "es/sounds"));
    EXPECT_EQ(Language::listed(root.path()), "en, es, fr");
    EXPECT_EQ(Language::folder("en"), "");
    EXPECT_EQ(Language::folder("pt_BR"), "lang/pt_BR");
}

}  // namespace
}  // namespace host
