// SettingsStore: load with validation and quarantine of bad files; atomic write-behind saves on a
// writer thread of its own.
#include "engine/services/settings/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/files/leftover_files.h"

namespace engine {
namespace {
constexpr const char* kSettingsTag = "Settings";

using Json = nlohmann::json;

// Reads at most `limit + 1` bytes so an oversized file is recognised without reading it whole.
enum class ReadResult { Ok, Missing, TooLarge, Failed };
// Only a regular file is read: opening does not block (a FIFO in its place would hold start-up for
// ever), and anything else at the path (a folder, a device, a FIFO) is a failure to read.
ReadResult readFile(const std::string& path, size_t limit, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return ReadResult::Failed;
    }
    out.clear();
    char buffer[16 * 1024];
    ReadResult result = ReadResult::Ok;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result = ReadResult::Failed;
            break;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > limit) {
            result = ReadResult::TooLarge;
            break;
        }
    }
    ::close(fd);
    return result;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string parentFolder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Converts one untrusted JSON value; nothing for any type the store does not hold.
std::optional<SettingValue> toValue(const Json& j) {
    if (j.is_boolean()) return SettingValue(j.get<bool>());
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            return SettingValue(static_cast<int32_t>(u));
        }
        auto i = j.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return SettingValue(static_cast<int32_t>(i));
    }
    if (j.is_string()) return SettingValue(j.get<std::string>());
    return std::nullopt;
}

SettingType typeOfValue(const SettingValue& v) {
    switch (v.index()) {
        case 0: return SettingType::Bool;
        case 1: return SettingType::Int;
        default: return SettingType::Text;
    }
}
}  // namespace

const char* settingTypeName(SettingType type) {
    switch (type) {
        case SettingType::Bool: return "bool";
        case SettingType::Int: return "int";
        case SettingType::Text: return "text";
    }
    return "?";
}

SettingsStore::SettingsStore(std::string path) : m_path(std::move(path)) {
    // A run killed while saving leaves its temporary file; nothing else would ever remove it.
    const size_t removed = LeftoverFiles::removeLeftovers(parentFolder(m_path),
                                                          std::filesystem::path(m_path).filename().string() + ".tmp-");
    if (removed > 0) Log::debug(kSettingsTag, "removed %zu temporary settings file(s) of ended runs", removed);
    load();
}

SettingsStore::~SettingsStore() {
    {
        std::lock_guard<std::mutex> lock(m_writerMutex);
        m_stopWriter = true;
    }
    m_writerWake.notify_all();
    if (m_writer.joinable()) m_writer.join();
}

void SettingsStore::load() {
    std::string text;
    switch (readFile(m_path, kMaxFileBytes, text)) {
        case ReadResult::Missing: return;
        case ReadResult::Failed:
            // The user's file may be fine once the cause goes (permissions, a failing disk): it is
            // kept as it is and never saved over in this run.
            m_saveBlocked = true;
            Log::warning(kSettingsTag, "cannot read %s (%s); starting with no settings, and not saving over it in this run",
                       m_path.c_str(), errno == EINVAL ? "not a regular file" : std::strerror(errno));
            return;
        case ReadResult::TooLarge: keepCorruptFile("larger than 1 MiB"); return;
        case ReadResult::Ok: break;
    }
    // The parser takes a NUL byte for the end of its input, so a valid document with a NUL and
    // anything after it would load as if whole; no file this store writes holds one.
    if (text.find('\0') != std::string::npos) {
        keepCorruptFile("bytes after the JSON (a NUL byte)");
        return;
    }
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        keepCorruptFile("not valid JSON");
        return;
    }
    if (!root.is_object()) {
        keepCorruptFile("not a JSON object");
        return;
    }
    std::map<std::string, SettingValue> values;
    for (auto it = root.begin(); it != root.end(); ++it) {
        auto value = toValue(it.value());
        if (!value) {
            keepCorruptFile("a value that is not a bool, a 32-bit int or text");
            return;
        }
        values.emplace(it.key(), std::move(*value));
    }
    m_values = std::move(values);
}

void SettingsStore::keepCorruptFile(const char* reason) {
    // Numbers only grow (after the highest kept one), so the lowest number is the oldest file.
    const uint64_t highest = dropOldestKeptFiles();
    // link() fails rather than replace an existing name, so an earlier kept file is never clobbered.
    // Folders without hard links fall back to rename() onto a name checked to be free. The numbers
    // have no ceiling: a stray high one only moves the next number past it.
    for (uint64_t n = highest + 1, tries = 0; tries < kMaxKeepTries; ++n, ++tries) {
        std::string aside = m_path + ".corrupt-" + std::to_string(n);
        if (::link(m_path.c_str(), aside.c_str()) == 0) {
            ::unlink(m_path.c_str());
        } else if (errno == EEXIST) {
            continue;
        } else {
            struct stat st;
            if (::lstat(aside.c_str(), &st) == 0) continue;
            if (::rename(m_path.c_str(), aside.c_str()) != 0) break;
        }
        m_keptCorruptPath = aside;
        Log::warning(kSettingsTag, "%s is unusable (%s); kept it as %s and started with no settings", m_path.c_str(), reason,
                   aside.c_str());
        return;
    }
    // The file could not be kept aside: saving is blocked for this run so it is never overwritten.
    m_saveBlocked = true;
    Log::error(kSettingsTag, "%s is unusable (%s) and could not be kept aside; started with no settings, saving is off",
               m_path.c_str(), reason);
}

uint64_t SettingsStore::dropOldestKeptFiles() {
    // The kept files are numbered in the order they were kept; the lowest numbers go first, so at
    // most kMaxKeptFiles - 1 remain before the next one is added. One listing of the folder finds
    // them (names "<file>.corrupt-N", N up to 18 digits so that N + 1 always fits).
    std::vector<uint64_t> numbers;
    const std::string name = std::filesystem::path(m_path).filename().string() + ".corrupt-";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(parentFolder(m_path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() <= name.size() || entry.compare(0, name.size(), name) != 0) continue;
        const std::string digits = entry.substr(name.size());
        if (digits.size() > 18 || digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        numbers.push_back(std::stoull(digits));
    }
    std::sort(numbers.begin(), numbers.end());
    const std::string prefix = m_path + ".corrupt-";
    for (size_t i = 0; i + kMaxKeptFiles <= numbers.size(); ++i) {
        const std::string old = prefix + std::to_string(numbers[i]);
        if (::unlink(old.c_str()) == 0) Log::debug(kSettingsTag, "removed the oldest kept settings file %s", old.c_str());
    }
    return numbers.empty() ? 0 : numbers.back();
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const bool* v = std::get_if<bool>(&it->second);
    return v ? *v : defaultValue;
}

int32_t SettingsStore::getInt(const std::string& key, int32_t defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

std::string SettingsStore::getText(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

std::optional<SettingType> SettingsStore::typeOf(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return typeOfValue(it->second);
}

void SettingsStore::setBool(const std::string& key, bool value) { write(key, value); }
void SettingsStore::setInt(const std::string& key, int32_t value) { write(key, value); }
void SettingsStore::setText(const std::string& key, const std::string& value) { write(key, value); }

void SettingsStore::write(const std::string& key, SettingValue value) {
    SettingWrite report{key, typeOfValue(value), value};
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(key, std::move(value));
        m_dirty = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        m_dirty = true;
    }
    if (m_observer) m_observer(report);
}

bool SettingsStore::flushIfDirty() {
    harvest();
    if (!m_dirty) return true;
    if (m_saveBlocked) return false;
    // After a failed save the next tries wait, doubling up to kMaxRetryDelay: a disk that stays
    // full or read-only is not hammered every frame. Background and exit call flush() directly.
    if (m_failures > 0 && std::chrono::steady_clock::now() < m_nextTry) return false;
    std::optional<std::string> text = serialise();
    if (!text) return false;
    {
        std::lock_guard<std::mutex> lock(m_writerMutex);
        m_queuedText = std::move(*text);  // replaces a snapshot the writer has not picked up
        if (!m_writer.joinable()) m_writer = std::thread([this] { writerLoop(); });
    }
    m_writerWake.notify_all();
    m_dirty = false;
    return true;
}

bool SettingsStore::flush() {
    waitForWriter();
    harvest();
    if (m_saveBlocked) return false;
    std::optional<std::string> text = serialise();
    if (!text) return false;
    const Outcome outcome = saveText(m_path, *text);
    if (!outcome.ok) {
        m_dirty = true;
        return saveFailed(outcome.stage.c_str(), outcome.why);
    }
    m_dirty = false;
    saveSucceeded();
    return true;
}

bool SettingsStore::waitForSaves() {
    waitForWriter();
    harvest();
    return m_failures == 0 && !m_saveBlocked;
}

std::optional<std::string> SettingsStore::serialise() {
    Json root = Json::object();
    for (const auto& entry : m_values) {
        // Not a structured binding: clang before 16 cannot capture one in a lambda.
        const std::string& key = entry.first;
        std::visit([&](const auto& v) { root[key] = v; }, entry.second);
    }
    // Text that is not valid UTF-8 is saved with replacement characters rather than failing the save.
    std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    // The loader refuses a larger file (and would throw all progress away): the file on disk stays
    // as it was, which is the last state the loader accepts.
    if (text.size() > kMaxFileBytes) {
        saveFailed("too large", "settings would take more than 1 MiB");
        return std::nullopt;
    }
    return text;
}

SettingsStore::Outcome SettingsStore::saveText(const std::string& path, const std::string& text) {
    // A fresh temporary name each time: a stale or stuck temporary file cannot block saving.
    // The name carries this process's id, so that the next start can tell a killed run's leftover
    // from the temporary file of a run still saving (the constructor removes those).
    std::string temp = LeftoverFiles::ownPrefix(path + ".tmp-") + "XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return {false, "open", std::strerror(errno)};
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (ok) savedErrno = errno;
        ::unlink(temp.c_str());
        return {false, ok ? "rename" : "write", std::strerror(savedErrno)};
    }
    // The rename itself is durable only once the folder is synced.
    int dir = ::open(parentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

void SettingsStore::writerLoop() {
    std::unique_lock<std::mutex> lock(m_writerMutex);
    for (;;) {
        m_writerWake.wait(lock, [this] { return m_stopWriter || m_queuedText; });
        if (!m_queuedText) return;  // stopping with nothing left to write
        std::string text = std::move(*m_queuedText);
        m_queuedText.reset();
        m_writing = true;
        lock.unlock();
        Outcome outcome = saveText(m_path, text);
        lock.lock();
        m_writing = false;
        // The newest save decides: after it succeeds the file holds the newest content anyway.
        m_outcome = std::move(outcome);
        m_writerWake.notify_all();
    }
}

void SettingsStore::waitForWriter() {
    std::unique_lock<std::mutex> lock(m_writerMutex);
    m_writerWake.wait(lock, [this] { return !m_writing && !m_queuedText; });
}

void SettingsStore::harvest() {
    std::optional<Outcome> outcome;
    {
        std::lock_guard<std::mutex> lock(m_writerMutex);
        outcome = std::exchange(m_outcome, std::nullopt);
    }
    if (!outcome) return;
    if (outcome->ok) {
        saveSucceeded();
        return;
    }
    m_dirty = true;  // the values that failed to reach the disk are saved again later
    saveFailed(outcome->stage.c_str(), outcome->why);
}

void SettingsStore::saveSucceeded() {
    if (m_failures > 0) Log::debug(kSettingsTag, "saved %s again", m_path.c_str());
    m_failures = 0;
    m_lastFailure.clear();
}

bool SettingsStore::saveFailed(const char* stage, const std::string& why) {
    const std::string kind = std::string(stage) + ": " + why;
    if (kind != m_lastFailure) Log::error(kSettingsTag, "cannot save %s (%s)", m_path.c_str(), kind.c_str());
    m_lastFailure = kind;
    ++m_failures;
    auto delay = kFirstRetryDelay;
    for (int i = 1; i < m_failures && delay < kMaxRetryDelay; ++i) delay *= 2;
    m_nextTry = std::chrono::steady_clock::now() + std::min(delay, kMaxRetryDelay);
    return false;
}

}  // namespace engine
