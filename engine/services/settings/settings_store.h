// SettingsStore: the game's persistent key/value settings (bool, 32-bit int, text).
// Reads come from memory; writes mark the store dirty and are written behind: the director calls
// flushIfDirty() at the end of every frame, which hands a snapshot to the store's writer thread
// (coalesced: a snapshot not yet written is replaced by the newer one), so no frame waits for the
// disk; flush() at background and exit waits for the writer and saves at once. A save writes a
// fresh temporary file, fsyncs it and renames it over the old one (then fsyncs the folder), so a
// crash leaves the old or the new content. Depends on nlohmann-json (file format) and
// engine/base/log.h.
//
// Rules callers can rely on:
// - A key holds the type it was last written with; reading it as another type returns the default.
// - A file that cannot be parsed, is over kMaxFileBytes, or holds anything but an object of
//   bool/int32/string values loads as an empty store; the file is first moved aside to
//   "<path>.corrupt-N" (N after the highest kept, with no ceiling) and one log line says so. At
//   most kMaxKeptFiles are kept: the oldest go first. A NUL byte (the parser would stop there and
//   take what follows it for the end of the file) makes a file unusable like any other damage.
// - Saves go through "<path>.tmp-<pid>-XXXXXX"; the store removes those of ended processes when
//   it is made (a run killed mid-save leaves one).
// - A file that exists but cannot be read (permissions, I/O error, not a regular file) loads as an
//   empty store and is never saved over in that run.
// - The store never writes a file that its loader would refuse. A failed save is logged once per
//   kind of failure and retried after a delay that doubles up to kMaxRetryDelay. A failure of the
//   writer thread is heard (and logged) on the main thread at the next flushIfDirty().
// Main thread only (the writer thread touches nothing but the text it was handed).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace engine {

enum class SettingType { Bool, Int, Text };

using SettingValue = std::variant<bool, int32_t, std::string>;

// What the observer hears for every write (the trace's `setting` event).
struct SettingWrite {
    std::string key;
    SettingType type = SettingType::Bool;
    SettingValue value;
};

// "bool", "int" or "text".
const char* settingTypeName(SettingType type);

class SettingsStore {
public:
    using Observer = std::function<void(const SettingWrite&)>;
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static constexpr size_t kMaxKeptFiles = 3;
    // Names tried for keeping a corrupt file aside before giving up (taken names are skipped).
    static constexpr uint64_t kMaxKeepTries = 1000;
    static constexpr std::chrono::milliseconds kFirstRetryDelay{1000};
    static constexpr std::chrono::milliseconds kMaxRetryDelay{30000};

    // Loads `path` (a missing file is an empty store). The folder must exist.
    explicit SettingsStore(std::string path);
    // Waits for the writer's last save; it does not save what is still dirty (flush() does).
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBool(const std::string& key, bool defaultValue) const;
    int32_t getInt(const std::string& key, int32_t defaultValue) const;
    std::string getText(const std::string& key, const std::string& defaultValue) const;
    // The stored type of a key, or nothing when it was never written.
    std::optional<SettingType> typeOf(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void setText(const std::string& key, const std::string& value);

    // Changes not yet handed to a save (or whose save failed).
    bool dirty() const { return m_dirty; }
    // End of frame: when a write changed something since the last save, hands the new content to
    // the writer thread. False when saving is blocked, waits after failures, or the content would
    // be refused (logged); true otherwise.
    bool flushIfDirty();
    // Background and exit: waits for the writer, then saves now on this thread. Returns false (and
    // logs) when the file could not be written; the store then stays dirty so a later flush tries again.
    bool flush();
    // Waits until the writer thread has written what it was handed and takes its outcome (as the
    // next flushIfDirty would). False when a save has failed since the last success. For tests.
    bool waitForSaves();

    // The name the last corrupt file was kept under during load; empty when none was.
    const std::string& keptCorruptPath() const { return m_keptCorruptPath; }
    const std::string& path() const { return m_path; }

    void setObserver(Observer observer) { m_observer = std::move(observer); }

private:
    void load();
    void keepCorruptFile(const char* reason);
    // Leaves room for one more kept file; answers the highest number in use (0: none).
    uint64_t dropOldestKeptFiles();
    bool saveFailed(const char* stage, const std::string& why);
    void saveSucceeded();
    void write(const std::string& key, SettingValue value);
    // The file's content for the current values, or nothing (logged) when the loader would refuse it.
    std::optional<std::string> serialise();
    // The writer thread's side.
    struct Outcome {
        bool ok = true;
        std::string stage, why;
    };
    static Outcome saveText(const std::string& path, const std::string& text);
    void writerLoop();
    void waitForWriter();
    // Takes the writer's outcome, if one came, on the main thread.
    void harvest();

    std::string m_path;
    std::map<std::string, SettingValue> m_values;
    bool m_dirty = false;
    bool m_saveBlocked = false;  // set when the file on disk must not be saved over in this run
    int m_failures = 0;          // saves failed in a row
    std::string m_lastFailure;   // the kind last logged, so a repeat is not logged again
    std::chrono::steady_clock::time_point m_nextTry;
    std::string m_keptCorruptPath;
    Observer m_observer;

    // Shared with the writer thread, under m_writerMutex.
    std::mutex m_writerMutex;
    std::condition_variable m_writerWake;
    std::optional<std::string> m_queuedText;  // the newest snapshot not yet picked up
    bool m_writing = false;
    bool m_stopWriter = false;
    std::optional<Outcome> m_outcome;         // of the last save written, not yet harvested
    std::thread m_writer;                     // started with the first handed snapshot
};

}  // namespace engine
