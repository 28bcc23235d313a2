// SettingsStore: typed round trips, write-behind, corrupt-file quarantine and crash-safe saving.
#include "engine/services/settings/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <random>

#include "engine/services/log_capture.h"
#include "test_support/temp_folder.h"

namespace engine {
namespace {

using test::LogCapture;
using testing_support::readWhole;
using testing_support::TempFolder;
using testing_support::writeWhole;

// Writes, reloads and damages a settings file in a temporary folder, and checks what the store
// gives back. Setters change memory only; flushIfDirty hands a snapshot to the writer thread,
// waitForSaves waits for the outcome, and flush has saved by the time it returns. Tests open a
// second SettingsStore on the same path to see what reached the disk. The fixture also captures
// the log, so a test can check that a failure is logged once or that a good run logs nothing.
class SettingsStoreTest : public ::testing::Test {
protected:
    std::string path() const { return m_folder.file("settings.json"); }
    TempFolder m_folder;
    LogCapture m_log;
};

TEST_F(SettingsStoreTest, ValuesAndTheirTypesSurviveASaveAndReload) {
    // Quotes, the backslash and control characters need escaping in JSON; the bytes at the end are
    // a two-byte and a four-byte UTF-8 sequence.
    const std::string awkward = "quote \" backslash \\ newline \n tab \t lagoon \xc3\xa9\xf0\x9f\x90\x9a";
    {
        SettingsStore store(path());
        store.setBool("music", true);
        store.setBool("sound", false);
        store.setInt("coins", std::numeric_limits<int32_t>::max());
        store.setInt("level", std::numeric_limits<int32_t>::min());
        store.setText("name", awkward);
        store.setText("empty", "");
        ASSERT_TRUE(store.flush());
    }
    SettingsStore store(path());
    // Each default differs from the saved value, so a lost key cannot pass for a correct read.
    EXPECT_TRUE(store.getBool("music", false));
    EXPECT_FALSE(store.getBool("sound", true));
    EXPECT_EQ(store.getInt("coins", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getInt("level", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getText("name", ""), awkward);
    EXPECT_EQ(store.getText("empty", "x"), "");
    EXPECT_EQ(store.typeOf("coins"), SettingType::Int);
    EXPECT_EQ(store.typeOf("empty"), SettingType::Text);
    EXPECT_EQ(store.typeOf("sound"), SettingType::Bool);
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(SettingsStoreTest, MissingKeysAndReadsOfAnotherTypeGiveTheDefault) {
    {
        SettingsStore store(path());
        EXPECT_EQ(store.getInt("never", 7), 7);
        EXPECT_FALSE(store.typeOf("never").has_value());
        store.setInt("count", 1);
        store.setText("flag", "true");
        store.setBool("zero", false);
        ASSERT_TRUE(store.flush());
    }
    SettingsStore store(path());
    EXPECT_TRUE(store.getBool("count", true));
    EXPECT_EQ(store.getText("count", "d"), "d");
    // Types are not converted: the text "true" does not read as a bool, nor the bool false below
    // as the int 0.
    EXPECT_FALSE(store.getBool("flag", false));
    EXPECT_EQ(store.getInt("zero", 5), 5);
    // A later write of another type replaces the key's type.
    store.setText("count", "many");
    EXPECT_EQ(store.typeOf("count"), SettingType::Text);
    // The earlier int 1 is gone, not kept beside the text, so the default comes back.
    EXPECT_EQ(store.getInt("count", -1), -1);
}

TEST_F(SettingsStoreTest, WritesAreReportedAndSavedOnlyWhenFlushed) {
    SettingsStore store(path());
    std::vector<SettingWrite> heard;
    store.setObserver([&](const SettingWrite& w) { heard.push_back(w); });

    store.setInt("stars", 3);
    store.setBool("music", false);
    store.setText("outfit", "blue");
    EXPECT_TRUE(store.dirty());
    EXPECT_FALSE(std::filesystem::exists(path()));  // kept in memory until the frame ends

    ASSERT_TRUE(store.flushIfDirty());
    EXPECT_FALSE(store.dirty());
    // The store counts as clean once the snapshot is handed over, before the write is known to
    // have succeeded. The file may be read only after this wait.
    ASSERT_TRUE(store.waitForSaves());  // written by the store's writer thread
    EXPECT_EQ(SettingsStore(path()).getInt("stars", 0), 3);

    // A clean store does not touch the file; a write of the same value is heard but changes nothing.
    std::filesystem::remove(path());
    store.setInt("stars", 3);
    EXPECT_FALSE(store.dirty());
    // True means that nothing failed, not that a file was written.
    EXPECT_TRUE(store.flushIfDirty());
    EXPECT_FALSE(std::filesystem::exists(path()));
    // flush() (background, exit) saves regardless.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path()).getText("outfit", ""), "blue");

    // Three changes and the repeated write of stars, heard in the order of the calls.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].key, "stars");
    EXPECT_STREQ(settingTypeName(heard[0].type), "int");
    EXPECT_EQ(std::get<int32_t>(heard[0].value), 3);
    EXPECT_STREQ(settingTypeName(heard[1].type), "bool");
    EXPECT_EQ(std::get<bool>(heard[1].value), false);
    EXPECT_STREQ(settingTypeName(heard[2].type), "text");
    EXPECT_EQ(std::get<std::string>(heard[2].value), "blue");
    EXPECT_EQ(heard[3].key, "stars");
}

TEST_F(SettingsStoreTest, SaveFailureIsReportedAndTheStoreStaysDirty) {
    // The store does not create a missing parent folder, so the save fails. Staying dirty keeps
    // the value due for a later save.
    SettingsStore store(m_folder.file("no-such-folder/settings.json"));
    store.setInt("a", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(m_log.countContaining("cannot save"), 1);
}

struct UnusableFile {
    const char* name;
    // A std::string rather than a const char* because the OverOneMiB case builds its text at run
    // time.
    std::string content;
};

// Test names carry the case; this keeps ctest from printing the bytes of the struct.
void PrintTo(const UnusableFile& c, std::ostream* os) { *os << c.name; }


class SettingsUnusableFileTest : public SettingsStoreTest, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(SettingsUnusableFileTest, LoadsEmptyAndKeepsTheFileAside) {
    const std::string& content = GetParam().content;
    writeWhole(path(), content);

    SettingsStore store(path());
    // Truncated and FloatValue hold a readable "a": 1 before the bad part, so a missing "a" shows
    // that a file is refused as a whole, not loaded up to the error.
    EXPECT_FALSE(store.typeOf("a").has_value());
    EXPECT_EQ(store.getInt("a", 42), 42);
    // Setting a file aside is not a change of settings, so it does not cause a save by itself.
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(store.keptCorruptPath(), path() + ".corrupt-1");
    EXPECT_EQ(readWhole(path() + ".corrupt-1"), content);
    // The bad file is moved, not copied, so the next start finds no file instead of the same bad
    // one.
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_EQ(m_log.lines().size(), 1u);
    EXPECT_EQ(m_log.countContaining(path() + ".corrupt-1"), 1);

    // The next save starts a fresh file; the kept one is untouched.
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path()).getInt("a", 0), 1);
    EXPECT_EQ(readWhole(path() + ".corrupt-1"), content);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsUnusableFileTest,
    ::testing::Values(UnusableFile{"Empty", ""}, UnusableFile{"Garbage", "\x01\x02not json at all"},
                      UnusableFile{"Truncated", "{\"a\": 1, \"b\": tr"},
                      UnusableFile{"InvalidUtf8", "{\"a\": \"\xff\xfe\"}"}, UnusableFile{"TopLevelArray", "[1, 2]"},
                      UnusableFile{"TopLevelNumber", "3"}, UnusableFile{"FloatValue", "{\"a\": 1, \"b\": 1.5}"},
                      UnusableFile{"NullValue", "{\"a\": null}"}, UnusableFile{"NestedObject", "{\"a\": {\"b\": 1}}"},
                      UnusableFile{"ArrayValue", "{\"a\": [true]}"},
                      UnusableFile{"IntAboveRange", "{\"a\": 2147483648}"},
                      UnusableFile{"IntBelowRange", "{\"a\": -2147483649}"},
                      UnusableFile{"NulAndBytesAfterTheJson", std::string("{\"a\": 1}\0\x13garbage", 17)},
                      UnusableFile{"NulAfterTheJson", std::string("{\"a\": 1}\n\0", 10)},
                      UnusableFile{"OverOneMiB", "{\"a\": \"" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EarlierKeptFilesAreNeverClobbered) {
    writeWhole(path() + ".corrupt-1", "first");
    writeWhole(path() + ".corrupt-2", "second");
    writeWhole(path(), "third {");
    SettingsStore store(path());
    // Numbers 1 and 2 are taken, so the new copy becomes 3.
    EXPECT_EQ(store.keptCorruptPath(), path() + ".corrupt-3");
    EXPECT_EQ(readWhole(path() + ".corrupt-1"), "first");
    EXPECT_EQ(readWhole(path() + ".corrupt-2"), "second");
    EXPECT_EQ(readWhole(path() + ".corrupt-3"), "third {");
}

TEST_F(SettingsStoreTest, AtMostThreeKeptFilesRemainTheOldestGoFirst) {
    for (int n = 1; n <= 3; ++n) writeWhole(path() + ".corrupt-" + std::to_string(n), "old " + std::to_string(n));
    writeWhole(path(), "fourth {");
    SettingsStore store(path());
    // The new copy takes 4 and then 1 is removed. The freed number is not used again here, so a
    // higher number still means a newer file.
    EXPECT_EQ(store.keptCorruptPath(), path() + ".corrupt-4");
    EXPECT_FALSE(std::filesystem::exists(path() + ".corrupt-1"));
    EXPECT_EQ(readWhole(path() + ".corrupt-2"), "old 2");
    EXPECT_EQ(readWhole(path() + ".corrupt-3"), "old 3");
    EXPECT_EQ(readWhole(path() + ".corrupt-4"), "fourth {");
}

// Stray kept files with high numbers (9999 was the old ceiling; a number of 18 digits) only move
// the next number past them: a corrupt file can always be kept aside, so saving stays on.
TEST_F(SettingsStoreTest, KeptNamesHaveNoCeiling) {
    for (const std::string highest : {"9999", "999999999999999999"}) {
        writeWhole(path() + ".corrupt-" + highest, "stray");
        writeWhole(path(), "broken {");
        SettingsStore store(path());
        const std::string next = std::to_string(std::stoull(highest) + 1);
        EXPECT_EQ(store.keptCorruptPath(), path() + ".corrupt-" + next);
        store.setInt("a", 1);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(SettingsStore(path()).getInt("a", 0), 1);
    }
}

// Temporary files of saves that never finished: those of ended processes (and of the older
// layout without a process id) go when a store is made; a running process's stays.
TEST_F(SettingsStoreTest, TemporaryFilesOfEndedRunsAreRemovedAtStart) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string ended = path() + ".tmp-" + std::to_string(child) + "-AbC123";
    const std::string older = path() + ".tmp-Xy12Zq";
    const std::string running = path() + ".tmp-" + std::to_string(::getppid()) + "-QwErTy";
    for (const std::string& f : {ended, older, running}) writeWhole(f, "{\"a\": ");
    SettingsStore store(path());
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_FALSE(std::filesystem::exists(older));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_EQ(m_log.countContaining("removed 2 temporary settings file(s) of ended runs"), 1);
}

// Something at the path that is not a readable regular file: the store starts empty, does not
// block, and never saves over it in that run.
class SettingsUnreadableTest : public SettingsStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsUnreadableTest, StartsEmptyAndNeverSavesOverIt) {
    const std::string kind = GetParam();
    if (kind == "Folder") std::filesystem::create_directory(path());
    if (kind == "Fifo") {
        ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0);
    }
    SettingsStore store(path());  // a FIFO opened for reading would block here for ever
    EXPECT_EQ(store.getInt("a", 7), 7);
    store.setInt("a", 1);
    // Even an explicit flush must refuse, and the two refusals together give one log line.
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flushIfDirty());
    // The kind is checked, not just that something exists: renaming a new file into place would
    // replace a FIFO without any error.
    EXPECT_TRUE(kind == "Folder" ? std::filesystem::is_directory(path()) : std::filesystem::is_fifo(path()));
    EXPECT_EQ(m_log.countContaining("not saving over it"), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, SettingsUnreadableTest, ::testing::Values("Folder", "Fifo"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(SettingsStoreTest, SettingsTheLoaderWouldRefuseAreNeverWritten) {
    SettingsStore store(path());
    store.setInt("coins", 30);
    ASSERT_TRUE(store.flush());
    const std::string saved = readWhole(path());
    // The value alone fills kMaxFileBytes, so with its key and quotes the file would be set aside
    // as corrupt at the next start, and the coins would be lost with it.
    store.setText("huge", std::string(SettingsStore::kMaxFileBytes, 'x'));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readWhole(path()), saved) << "the last file the loader accepts stays";
    EXPECT_EQ(m_log.countContaining("too large"), 1);
    // The refusal lasts only while the settings are too large; once the value shrinks, the same
    // store saves again.
    store.setText("huge", "small again");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path()).getText("huge", ""), "small again");
}

TEST_F(SettingsStoreTest, AStuckTemporaryFileDoesNotStopSaving) {
    // A folder cannot be opened for writing as a file, so a save that depended on exactly this
    // name would fail every time.
    std::filesystem::create_directory(path() + ".tmp");
    SettingsStore store(path());
    store.setInt("a", 5);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path()).getInt("a", 0), 5);
}

TEST_F(SettingsStoreTest, FailedSavesWaitBeforeTheNextTryAndAreLoggedOnce) {
    // Not created yet, so the first save must fail.
    const std::string folder = m_folder.file("later");
    SettingsStore store(folder + "/settings.json");
    store.setInt("a", 1);
    store.flushIfDirty();
    EXPECT_FALSE(store.waitForSaves()) << "the writer thread's failure is heard on the main thread";
    EXPECT_TRUE(store.dirty());
    // From here on a save could succeed, so a false from flushIfDirty means that the store is
    // waiting, not that it failed again. The wait has to outlast these 100 calls, which run
    // without a pause.
    std::filesystem::create_directory(folder);
    for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(store.flushIfDirty()) << "waits before retrying";
    EXPECT_EQ(m_log.countContaining("cannot save"), 1);
    EXPECT_TRUE(store.flush()) << "background and exit save at once";
    EXPECT_FALSE(store.dirty());
}

// Frames that change settings hand snapshots to the writer thread faster than it can write them:
// whatever it skips, the file ends with the newest state, and a flush (background, exit) after
// queued saves is never overtaken by an older one.
TEST_F(SettingsStoreTest, WrittenBehindSavesEndWithTheNewestStateAndFlushIsNotOvertaken) {
    SettingsStore store(path());
    for (int32_t frame = 1; frame <= 200; ++frame) {
        store.setInt("frame", frame);
        // True means that the snapshot was accepted, not that this state will ever be on disk.
        ASSERT_TRUE(store.flushIfDirty());
    }
    store.setInt("frame", 201);
    ASSERT_TRUE(store.flush());
    // Read here and again after waitForSaves: an older snapshot written late, over the flushed
    // state, would show as a number below 201.
    EXPECT_EQ(SettingsStore(path()).getInt("frame", 0), 201);
    ASSERT_TRUE(store.waitForSaves());
    EXPECT_EQ(SettingsStore(path()).getInt("frame", 0), 201);
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.file("")))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "no temporary file is left";
    EXPECT_TRUE(m_log.lines().empty());
}

// A child saves ever newer states in a loop and is killed at a random moment. Each state holds a
// counter and a padding whose length follows it, so a mixed or torn file cannot pass for a state.
TEST_F(SettingsStoreTest, KillDuringSavesLeavesAnEarlierCompleteState) {
    auto padFor = [](int32_t n) { return std::string(static_cast<size_t>(n % 997) * 13, 'a' + n % 26); };
    {
        SettingsStore store(path());
        store.setInt("n", 0);
        store.setText("pad", padFor(0));
        ASSERT_TRUE(store.flush());
    }
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int32_t lastSeen = 0;
    for (int round = 0; round < 100; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore store(path());
            for (int32_t n = store.getInt("n", 0) + 1;; ++n) {
                store.setInt("n", n);
                store.setText("pad", padFor(n));
                store.flush();
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        SettingsStore store(path());
        ASSERT_TRUE(store.keptCorruptPath().empty()) << "round " << round;
        int32_t n = store.getInt("n", -1);
        ASSERT_GE(n, lastSeen) << "round " << round;
        ASSERT_EQ(store.getText("pad", "?"), padFor(n)) << "round " << round;
        // The killed child's temporary file, if it left one, went when this store was made.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path()).parent_path()))
            ASSERT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << "round " << round << ": " << entry.path();
        lastSeen = n;
    }
    EXPECT_GT(lastSeen, 0) << "the children never completed a save";
    // Only the removal of the killed children's temporary files is logged.
    for (const std::string& line : m_log.lines())
        EXPECT_NE(line.find("temporary settings file(s) of ended runs"), std::string::npos) << line;
}

}  // namespace
}  // namespace engine
