// Where the program finds its assets: beside itself as installed (and as a build tree mirrors it
// with a link), SLS_ASSETS over that, and one message naming the folder when it is missing or
// lacks a search folder (or has an empty one).
#include "host/asset_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support/temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kFolders = {"Armatures", "misc", "scenes", "sounds"};

// prefix/games/sunny-lagoon and prefix/share/games/sunny-lagoon/<every search folder with a file>.
class AssetRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_tmp.path().empty());
        m_prefix = fs::path(m_tmp.path()) / "usr";
        m_assets = m_prefix / "share/games/sunny-lagoon";
        fs::create_directories(m_prefix / "games");
        std::ofstream(m_prefix / "games/sunny-lagoon") << "program";
        for (const std::string& folder : kFolders) {
            fs::create_directories(m_assets / folder);
            std::ofstream(m_assets / folder / "a.png") << "x";
        }
    }
    std::string program() const { return (m_prefix / "games/sunny-lagoon").string(); }

    testing_support::TempFolder m_tmp{"sls-asset-root"};
    fs::path m_prefix, m_assets;
};

TEST_F(AssetRootTest, BesideTheProgramAsInstalled) {
    const AssetRoot root = findAssetRoot(program(), nullptr, kFolders);
    EXPECT_EQ(root.error, "");
    EXPECT_EQ(root.folder, fs::canonical(m_assets).string());
    EXPECT_EQ(findAssetRoot(program(), "", kFolders).folder, root.folder);  // an empty SLS_ASSETS is unset
}

TEST_F(AssetRootTest, ThroughALinkAsInABuildTree) {
    // build/host/program with build/share/games/sunny-lagoon -> the source tree's assets.
    const fs::path build = fs::path(m_tmp.path()) / "build";
    fs::create_directories(build / "host");
    fs::create_directories(build / "share/games");
    fs::create_directory_symlink(m_assets, build / "share/games/sunny-lagoon");
    const AssetRoot root = findAssetRoot((build / "host/sunny-lagoon").string(), nullptr, kFolders);
    EXPECT_EQ(root.error, "");
    EXPECT_EQ(root.folder, fs::canonical(m_assets).string());  // the real folder, named as it is
}

TEST_F(AssetRootTest, SlsAssetsOverTheInstalledFolder) {
    const fs::path other = fs::path(m_tmp.path()) / "other";
    fs::create_directories(other);
    fs::copy(m_assets, other, fs::copy_options::recursive);
    EXPECT_EQ(findAssetRoot(program(), other.c_str(), kFolders).folder, fs::canonical(other).string());
    // Named but wrong: an error about that folder, never a quiet fall-back to the installed one.
    const AssetRoot wrong = findAssetRoot(program(), (other / "nothing").c_str(), kFolders);
    EXPECT_EQ(wrong.folder, "");
    EXPECT_NE(wrong.error.find("'" + (other / "nothing").string() + "' (named by SLS_ASSETS)"), std::string::npos)
        << wrong.error;
}

struct Damage {
    const char* name;
    void (*apply)(const fs::path& assets);
    const char* says;
};

class DamagedAssets : public AssetRootTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedAssets, AreOneErrorNamingTheFolder) {
    GetParam().apply(m_assets);
    const AssetRoot root = findAssetRoot(program(), nullptr, kFolders);
    EXPECT_EQ(root.folder, "");
    EXPECT_NE(root.error.find("missing or incomplete in '" + m_assets.lexically_normal().string() + "'"),
              std::string::npos)
        << root.error;
    EXPECT_NE(root.error.find(GetParam().says), std::string::npos) << root.error;
    EXPECT_EQ(root.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    AssetRoot, DamagedAssets,
    ::testing::Values(Damage{"gone", [](const fs::path& a) { fs::remove_all(a); }, "there is no such folder"},
                      Damage{"no_sounds", [](const fs::path& a) { fs::remove_all(a / "sounds"); }, "it lacks sounds/"},
                      Damage{"empty_misc_and_scenes",
                             [](const fs::path& a) {
                                 fs::remove(a / "misc/a.png");
                                 fs::remove(a / "scenes/a.png");
                             },
                             "it lacks misc/, scenes/"},
                      Damage{"a_file_for_a_folder",
                             [](const fs::path& a) {
                                 fs::remove_all(a / "Armatures");
                                 std::ofstream(a / "Armatures") << "x";
                             },
                             "it lacks Armatures/"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(AssetRoot, TheRunningProgramIsKnown) {
    EXPECT_TRUE(fs::path(runningProgramFile()).is_absolute());
    EXPECT_EQ(findAssetRoot("", nullptr, kFolders).folder, "");
}

}  // namespace
}  // namespace host
