// The test support's clean-up: a TempFolder goes with its contents; one left by a test process that
// died before its clean-up goes with the next folder of its prefix, while a live process's stays;
// and a GameHarness leaves nothing of its temporary folder behind.
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "test_support/game_harness.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// A folder of `prefix` made by a child process that ends at once, without any clean-up (as a
// crash or a kill would end it); its path.
std::string abandonedFolder(const std::string& prefix) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        auto* folder = new TempFolder(prefix);  // never deleted: the process just ends
        writeWhole(folder->file("left.txt"), "left behind");
        const std::string& path = folder->path();
        (void)!::write(pipeEnds[1], path.data(), path.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

TEST(TempFolder, GoesWithItsContents) {
    std::string path;
    {
        TempFolder folder("sls-temp-folder-test");
        path = folder.path();
        ASSERT_FALSE(path.empty());
        fs::create_directories(folder.file("a/b"));
        writeWhole(folder.file("a/b/c.txt"), "x");
        EXPECT_EQ(readWhole(folder.file("a/b/c.txt")), "x");
    }
    EXPECT_FALSE(fs::exists(path));
}

// Prefixes of this test alone: ctest runs the other tests in processes of their own at the same
// time, and one of them making a folder of the same prefix would sweep the abandoned one first.
TEST(TempFolder, OneLeftByAnEndedProcessGoesWithTheNextOfItsPrefixOnly) {
    const std::string abandoned = abandonedFolder("sls-sweep-mine");
    const std::string otherPrefix = abandonedFolder("sls-sweep-other");
    ASSERT_TRUE(fs::exists(abandoned));
    ASSERT_TRUE(fs::exists(otherPrefix));
    TempFolder mine("sls-sweep-mine");
    TempFolder alsoMine("sls-sweep-mine");  // this process is alive: its folders stay
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(otherPrefix));
    EXPECT_TRUE(fs::exists(mine.path()));
    TempFolder sweepsTheOther("sls-sweep-other");
    EXPECT_FALSE(fs::exists(otherPrefix));
}

TEST(GameHarnessFolder, NothingOfItIsLeftAfterTheHarness) {
    std::string dir;
    {
        GameHarness harness;
        dir = harness.tempDir();
        harness.writePng("sub/image.png", 4, 4);
        harness.settings().setInt("probe", 1);
        ASSERT_TRUE(fs::exists(dir + "sub/image.png"));
    }
    EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
}  // namespace testing_support
