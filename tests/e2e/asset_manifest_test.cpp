// The asset manifest: the names the game really asks for, heard through the file look-up observer
// while the program (in this process, over the real assets) drives every built screen through the
// scenarios, must all be found; and no screen, layout or engine part may log a warning (a failed
// look-up of a node, an animation, an image, a sheet, a font, a particle file or a sound) or an
// error. Nothing is listed by hand, so the check follows the code as it changes. Also the
// observer's own contract.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "activities/activity_registry.h"
#include "e2e/support/program_run.h"
#include "engine/files/file_utils.h"
#include "host/options.h"
#include "host/program.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Heard {
    std::map<std::string, bool> names;  // name -> found (a name found once counts as found)
};

class AssetManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("sls-manifest-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_cwd = fs::current_path();
        fs::current_path(m_dir);  // the scenarios' dump files land here
        engine::FileUtils::getInstance().setLookupObserver([this](const std::string& name, bool found) {
            // Absolute paths are the writable folder's own files (settings, downloads), probed on purpose.
            if (engine::FileUtils::isAbsolutePath(name)) return;
            bool& seen = m_heard.names[name];
            seen = seen || found;
        });
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setLookupObserver(nullptr);
        fs::current_path(m_cwd);
        fs::remove_all(m_dir);
    }

    // Runs one scenario in this process and returns the failure lines of its log.
    std::vector<std::string> play(const std::string& scenario, std::vector<std::string> extra) {
        const std::string trace = (m_dir / "trace.jsonl").string();
        std::vector<std::string> args = {"--headless", "--trace", trace, "--data", (m_dir / "data").string(),
                                         "--seconds", "120", "--script", scenarioPath(scenario)};
        args.insert(args.end(), extra.begin(), extra.end());
        host::ParseResult parsed = host::parseOptions(args);
        EXPECT_TRUE(parsed.options) << parsed.error;
        if (!parsed.options) return {};
        EXPECT_EQ(host::Program(*parsed.options).run(), 0) << scenario;
        std::vector<std::string> failures;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded() || e.value("ev", "") != "log") continue;
            // Failed look-ups are warnings; a platform failure is an error: neither belongs in these runs.
            const std::string level = e.value("level", "");
            if (level == "warning" || level == "error")
                failures.push_back(scenario + ": " + level + ": " + e.value("text", ""));
        }
        return failures;
    }

    fs::path m_dir, m_cwd;
    Heard m_heard;
};

TEST_F(AssetManifestTest, EveryNameTheScreensAskForIsThere) {
    std::vector<std::string> failures;
    const std::pair<const char*, std::vector<std::string>> runs[] = {
        {"launch.txt", {}},
        {"feed_all.txt", {}},
        {"banner_auto.txt", {"--java", "auto"}},
        {"exit_dialog.txt", {"--start", "selection"}},
        {"eating_overlays.txt", {"--start", "eating"}},
        {"photo_save.txt", {"--start", "photo", "--java", "auto"}},
        {"spa_play.txt", {"--start", "spa"}},
        {"dressup_all.txt", {"--start", "dressup"}},
        {"repairing_play.txt", {"--start", "repairing"}},
        {"playing_all.txt", {"--start", "selection"}},
        {"makeup_play.txt", {"--start", "makeup"}},
        {"cleaning_play.txt", {"--start", "cleaning"}},
        {"gate_links.txt", {"--start", "main", "--grown-up-gate", "on"}},
        {"panel_taps.txt", {}},
    };
    for (const auto& [scenario, extra] : runs) {
        std::vector<std::string> more = play(scenario, extra);
        failures.insert(failures.end(), more.begin(), more.end());
    }
    // Every screen that the scenarios drive asked for its art, layouts and sounds.
    ASSERT_GT(m_heard.names.size(), 50u);
    for (const char* layout : {"main.csb", "selection.csb", "levelUp.csb", "exitMenu.csb", "swim.csb"})
        EXPECT_TRUE(m_heard.names.count(layout)) << layout << " was never asked for";
    // Every activity's layout and character files, as its row names them.
    for (const activities::ActivityRow& row : activities::ActivityRegistry::builtIn())
        for (const char* file : {row.layoutFile, row.characterFiles[0], row.characterFiles[1]})
            EXPECT_TRUE(m_heard.names.count(file)) << row.startName << ": " << file << " was never asked for";
    for (const char* image : {"btn-save.png", "replay.png", "photo/placeholder.png"})
        EXPECT_TRUE(m_heard.names.count(image)) << image << " was never asked for";

    std::vector<std::string> missing;
    for (const auto& [name, found] : m_heard.names)
        if (!found) missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << "asked for but missing: " << ::testing::PrintToString(missing);
    EXPECT_TRUE(failures.empty()) << "failed look-ups: " << ::testing::PrintToString(failures);
}

TEST(LookupObserver, HearsEveryNameWithWhetherItWasFound) {
    const fs::path root = fs::temp_directory_path() / ("sls-lookup-" + std::to_string(::getpid()));
    fs::create_directories(root / "a");
    std::ofstream(root / "a" / "here.png") << "x";
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.reset();
    files.setSearchPaths({(root / "a").string()});
    std::vector<std::pair<std::string, bool>> heard;
    files.setLookupObserver([&](const std::string& name, bool found) { heard.emplace_back(name, found); });

    files.isFileExist("here.png");
    files.getDataFromFile("gone.png");
    files.fullPathForFilename("../a/here.png");  // refused: heard as not found
    files.setLookupObserver(nullptr);
    files.isFileExist("here.png");  // no longer heard

    EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{
                         {"here.png", true}, {"gone.png", false}, {"../a/here.png", false}}));
    files.reset();
    fs::remove_all(root);
}

}  // namespace
}  // namespace e2e
