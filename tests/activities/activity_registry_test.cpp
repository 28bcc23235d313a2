// The activity registry against every list that follows it: the table of screens (start names,
// classes, factories, chain order), the next buttons' chain, the selection's picture files among the
// assets, and the asset generator's own list (tools/assetgen/activities.py, Python, which cannot
// include the registry and is read here instead).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "activities/activity_registry.h"
#include "app/screen_table.h"
#include "framework/screen_routes.h"

namespace {

using activities::ActivityRegistry;
using activities::ActivityRow;
using framework::Screen;

// The start names in registry order, in the same form generatorNames returns, so that the two
// lists can be compared directly.
std::vector<std::string> registryNames() {
    std::vector<std::string> names;
    for (const ActivityRow& row : ActivityRegistry::builtIn()) names.emplace_back(row.startName);
    return names;
}

// The strings of the list assigned to NAMES in the generator's module, in order; empty when the
// file or the assignment is missing.
std::vector<std::string> generatorNames(const std::string& path) {
    // A file that cannot be opened gives an empty text, which then fails the search below and
    // returns the empty list.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::smatch list;
    // The newline in front ties NAMES to the start of a line, so a longer name ending in NAMES
    // does not match. The bracket part runs over line ends and stops at the first closing bracket.
    if (!std::regex_search(source, list, std::regex(R"(\nNAMES\s*=\s*\[([^\]]*)\])"))) return {};
    std::vector<std::string> names;
    const std::string items = list[1].str();
    // Group 1 holds a double-quoted string and group 2 a single-quoted one, so ["a", 'b'] gives a
    // from the first and b from the second. The pattern contains a parenthesis followed by a
    // quote, which would end a plain raw string; hence the re delimiter.
    const std::regex quoted(R"re("([^"]*)"|'([^']*)')re");
    // The iterator refers to items and quoted without copying them, so both have to be named
    // objects that outlive the loop.
    for (auto it = std::sregex_iterator(items.begin(), items.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    return names;
}

TEST(ActivityRegistry, EveryRowIsCompleteAndNamedOnce) {
    std::set<std::string> startNames, classNames;
    // Seeds the set with the start names of the table built from an empty list. An activity that
    // repeats one of those names then fails its insert below, just as one that repeats another
    // activity does.
    for (const framework::ScreenRow& flow : app::screenTable({})) startNames.insert(flow.startName);
    for (const ActivityRow& row : ActivityRegistry::builtIn()) {
        SCOPED_TRACE(row.startName);
        EXPECT_TRUE(startNames.insert(row.startName).second) << "start name used twice";
        EXPECT_TRUE(classNames.insert(row.className).second) << "class used twice";
        EXPECT_NE(row.factory, nullptr);
        EXPECT_STRNE(row.layoutFile, "");
        EXPECT_NE(row.characterFiles[0], nullptr);
        EXPECT_NE(row.characterFiles[1], nullptr);
        EXPECT_STRNE(row.startSound, "");
        EXPECT_GE(row.waveAnimations, 1);
    }
}

TEST(ActivityRegistry, TheScreenTableAndTheChainFollowItsOrder) {
    // ScreenRoutes answers from the installed table, so this has to come before the chain is read.
    app::installScreenTable();
    const auto rows = ActivityRegistry::builtIn();
    const std::vector<const framework::ScreenRow*> chain = framework::ScreenRoutes::activities();
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(chain.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].startName);
        EXPECT_EQ(chain[i]->screen, framework::activityScreen(static_cast<int>(i)));
        EXPECT_EQ(ActivityRegistry::screenOf(ActivityRegistry::rows()[i]), chain[i]->screen);
        EXPECT_EQ(framework::ScreenRoutes::byStartName(rows[i].startName), chain[i]);
        EXPECT_STREQ(chain[i]->className, rows[i].className);
        EXPECT_EQ(chain[i]->factory, rows[i].factory);
        // Fatal, because the next line dereferences the picture.
        ASSERT_TRUE(chain[i]->picture);
        EXPECT_EQ(*chain[i]->picture, rows[i].picture);
        // The last row has no successor: with n rows, i = n - 1 makes i + 1 < n false and the
        // chain is expected to lead to the main menu.
        const Screen next = i + 1 < rows.size() ? chain[i + 1]->screen : Screen::MainMenu;
        EXPECT_EQ(framework::ScreenRoutes::nextAlongChain(chain[i]->screen), next);
    }
}

TEST(ActivityRegistry, TheSelectionHasAPictureFileForEachActivityAndNoMore) {
    const std::string folder = std::string(SLS_SOURCE_DIR) + "/assets/misc/sceneSelection/btns/";
    const size_t count = ActivityRegistry::builtIn().size();
    // The files are numbered from 0, so three activities would need 0.png to 2.png, and 3.png is
    // the one that must not exist.
    for (size_t i = 0; i < count; ++i) EXPECT_TRUE(std::filesystem::exists(folder + std::to_string(i) + ".png")) << i;
    EXPECT_FALSE(std::filesystem::exists(folder + std::to_string(count) + ".png")) << "a picture with no activity";
}

TEST(ActivityRegistry, TheAssetGeneratorListsTheSameActivitiesInTheSameOrder) {
    const std::string path = std::string(SLS_SOURCE_DIR) + "/tools/assetgen/activities.py";
    const std::vector<std::string> names = generatorNames(path);
    // Stops here when the list could not be read, so that a missing file is not reported as a
    // difference in names. The comparison after it is sensitive to order.
    ASSERT_FALSE(names.empty()) << "no NAMES list in " << path;
    EXPECT_EQ(names, registryNames());
}

}  // namespace
