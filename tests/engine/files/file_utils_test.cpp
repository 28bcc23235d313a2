// FileUtils: look-up order, names with subfolders, refused climbs, bounded reads.
#include "engine/files/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support/temp_folder.h"

namespace engine {
namespace {

// Checks how a file name becomes a full path and how its bytes are read, against a small tree of
// real files. SetUp builds folders a and b plus a file outside both, then registers a before b
// with the shared FileUtils instance. The tests ask for names and compare whole path strings, an
// empty one meaning that nothing was found or the name was refused. Search paths and the language
// folder live in that single instance, so it is reset before and after each test.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal check, so SetUp stops here. With no temporary folder the paths below would start
        // at the root of the file system.
        ASSERT_FALSE(m_folder.path().empty());
        m_root = m_folder.path();
        // The folders must come first, since an output stream does not create missing ones.
        for (const char* folder : {"/a", "/b", "/b/coins/coins"}) std::filesystem::create_directories(m_root + folder);
        write("/a/shared.png", "from a");
        write("/b/shared.png", "from b");
        write("/b/only_b.txt", "0123456789");
        write("/b/coins/coins/0.png", "coin");
        write("/secret.txt", "outside");
        FileUtils::getInstance().reset();
        FileUtils::getInstance().addSearchPath(m_root + "/a");
        // Added with a trailing slash, unlike a, yet the expected paths hold a single slash either
        // way.
        FileUtils::getInstance().addSearchPath(m_root + "/b/");
    }
    void TearDown() override { FileUtils::getInstance().reset(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(m_root + rel) << text; }
    FileUtils& files() { return FileUtils::getInstance(); }
    testing_support::TempFolder m_folder{"file_utils_test"};
    std::string m_root;
};

TEST_F(FileUtilsTest, FirstSearchFolderWinsAndAnyFolderIsSearched) {
    EXPECT_EQ(files().fullPathForFilename("shared.png"), m_root + "/a/shared.png");
    EXPECT_EQ(files().fullPathForFilename("only_b.txt"), m_root + "/b/only_b.txt");
    EXPECT_EQ(files().fullPathForFilename("coins/coins/0.png"), m_root + "/b/coins/coins/0.png");
    EXPECT_EQ(files().fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files().fullPathForFilename("coins"), "");  // folders are not files
    // A full path is taken as it stands, even outside the search folders.
    EXPECT_EQ(files().fullPathForFilename(m_root + "/secret.txt"), m_root + "/secret.txt");
}

TEST_F(FileUtilsTest, NamesClimbingOutOfTheFolderAreRefused) {
    // The file does exist one level above a and b, so the empty result comes from the refusal and
    // not from a failed look-up.
    EXPECT_EQ(files().fullPathForFilename("../secret.txt"), "");
    // One step down and two up ends outside b, so looking only at the start of the name would miss
    // it.
    EXPECT_EQ(files().fullPathForFilename("coins/../../secret.txt"), "");
    EXPECT_FALSE(files().getDataFromFile("../secret.txt").ok());
    // Climbing that stays inside is allowed.
    EXPECT_EQ(files().fullPathForFilename("coins/../only_b.txt"), m_root + "/b/coins/../only_b.txt");
}

TEST_F(FileUtilsTest, ReadsAreWholeAndBounded) {
    FileData data = files().getDataFromFile("only_b.txt");
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(data.bytes, "0123456789");
    // The file has 10 bytes and the limit is 9: the read fails as a whole instead of returning the
    // first 9.
    EXPECT_EQ(files().getDataFromFile("only_b.txt", 9).error, "too large");
    EXPECT_EQ(files().getDataFromFile("nope.txt").error, "not found");
}

TEST_F(FileUtilsTest, ALanguageFolderMirrorsTheSearchFoldersAndIsLookedInFirst) {
    std::filesystem::create_directories(m_root + "/lang/es/b");
    write("/lang/es/b/shared.png", "es");
    write("/lang/es/b/only_b.txt", "es");
    // Lies directly in the language folder, not under its a or b, so no search folder leads to it.
    write("/lang/es/only_root.txt", "not in a search folder's mirror");
    files().setResourceRoot(m_root);
    // Replaces the list made in SetUp with names relative to the resource root, which lets the
    // same names be looked up under lang/es.
    files().setSearchPaths({"a", "b"});
    const uint64_t before = files().getGeneration();
    files().setLanguageFolder("lang/es");
    EXPECT_NE(files().getGeneration(), before);  // resolved paths held elsewhere are stale now

    // The language's files come first, whichever common folder has the same name; the rest falls through.
    EXPECT_EQ(files().fullPathForFilename("shared.png"), m_root + "/lang/es/b/shared.png");
    EXPECT_EQ(files().fullPathForFilename("only_b.txt"), m_root + "/lang/es/b/only_b.txt");
    EXPECT_EQ(files().fullPathForFilename("coins/coins/0.png"), m_root + "/b/coins/coins/0.png");
    EXPECT_EQ(files().fullPathForFilename("only_root.txt"), "");
    // From the mirror of b this name would lead back to an existing file, and from a to the common
    // b/shared.png; it is refused all the same.
    EXPECT_EQ(files().fullPathForFilename("../b/shared.png"), "");  // no climbing out through the layer

    // The layer follows the search folders as they change, and goes with its folder.
    files().setSearchPaths({"a"});
    // With b gone its mirror is gone too, and lang/es has no folder a, so the common file is
    // found.
    EXPECT_EQ(files().fullPathForFilename("shared.png"), m_root + "/a/shared.png");
    files().addSearchPath("b");
    EXPECT_EQ(files().fullPathForFilename("shared.png"), m_root + "/lang/es/b/shared.png");
    files().setLanguageFolder("");
    EXPECT_EQ(files().fullPathForFilename("only_b.txt"), m_root + "/b/only_b.txt");
    // Set again so that the reset below has a language folder to clear.
    files().setLanguageFolder("lang/es");
    files().reset();
    EXPECT_EQ(files().getLanguageFolder(), "");
}

TEST_F(FileUtilsTest, WritableFolderEndsWithASlash) {
    files().setWritablePath(m_root + "/data");
    // The slash is added when missing, so a file name can be appended directly.
    EXPECT_EQ(files().getWritablePath(), m_root + "/data/");
}

}  // namespace
}  // namespace engine
