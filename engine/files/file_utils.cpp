// FileUtils: search-folder look-up with a plain stat per candidate, and bounded whole-file reads.
#include "engine/files/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>

#include "engine/base/log.h"

namespace engine {
namespace {
const char* const kDefaultWritablePath = "./";

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder of that name
    // does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string folder) {
    // An empty folder must not become "/", which would turn every name looked up in it into an
    // absolute path.
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : m_writablePath(kDefaultWritablePath) {}

void FileUtils::reset() {
    // Counts on rather than restarting at zero, so a holder that remembers an earlier generation
    // still sees a change.
    ++m_generation;
    m_searchPaths.clear();
    m_resourceRoot.clear();
    m_writablePath = kDefaultWritablePath;
}

void FileUtils::addSearchPath(const std::string& folder) {
    ++m_generation;
    // The root is joined once, at the time of adding: with root "assets/", "sounds" is stored as
    // "assets/sounds/". Setting another root later leaves stored entries as they are.
    m_searchPaths.push_back(!m_resourceRoot.empty() && !isAbsolutePath(folder) ? m_resourceRoot + withSlash(folder)
                                                                              : withSlash(folder));
}

void FileUtils::setResourceRoot(const std::string& folder) { m_resourceRoot = folder.empty() ? folder : withSlash(folder); }

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    // addSearchPath() counts up as well; this step covers an empty list.
    ++m_generation;
    m_searchPaths.clear();
    for (const auto& f : folders) addSearchPath(f);
}

void FileUtils::setWritablePath(const std::string& folder) {
    ++m_generation;
    m_writablePath = withSlash(folder);
}

// Tracks the depth component by component, from the text alone. "a/../b" goes 1, 0, 1 and passes;
// "a/../../b" goes 1, 0, -1 and is refused, even though it ends on a named file.
bool FileUtils::escapesFolder(const std::string& name) {
    int depth = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

std::string FileUtils::folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string path = findFullPath(name);
    // A refused name reaches the observer as not found, just like a missing one.
    if (m_lookupObserver) m_lookupObserver(name, !path.empty());
    return path;
}

std::string FileUtils::findFullPath(const std::string& name) const {
    if (name.empty()) return {};
    // Absolute names skip both the climbing check and the search folders.
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : std::string();
    if (escapesFolder(name)) {
        Log::warning("engine", "FileUtils: name \"%s\" climbs out of its folder; refused", name.c_str());
        return {};
    }
    if (m_searchPaths.empty()) return isRegularFile(name) ? name : std::string();
    for (const auto& folder : m_searchPaths) {
        std::string candidate = folder + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

FileData FileUtils::getDataFromFile(const std::string& name, size_t maxBytes) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        FileData result;
        result.error = "not found";
        return result;
    }
    return readWholeFile(path, maxBytes);
}

FileData FileUtils::readWholeFile(const std::string& path, size_t maxBytes) {
    FileData result;
    // Not blocking at the open: a FIFO put where a file is expected would wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = "cannot open";
        return result;
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the type and size belong to the very file
    // being read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.error = "not a regular file";
        return result;
    }
    // Compared before the buffer is sized, so an oversized file costs no allocation. A file of
    // exactly maxBytes is accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        result.error = "too large";
        return result;
    }
    result.bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // One read may return less than asked, so it continues from got. An interrupted call is
    // retried; 0 before the end means the file shrank after its size was taken.
    while (got < result.bytes.size()) {
        const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got != result.bytes.size()) {
        // A partial read is dropped, so a result with an error carries no bytes.
        result.bytes.clear();
        result.error = "read failed";
    }
    return result;
}

}  // namespace engine
