// TempFolder: a fresh folder for one test under the system's temporary folder (TMPDIR when set),
// removed with its contents when the TempFolder goes. Every test that needs a folder of its own
// makes it here, so nothing a test creates outlives it. The folder's name starts with the given
// prefix, then the process id; a folder left by a process that no longer runs (one that crashed
// or was killed before its clean-up) is removed when the next folder of that prefix is made.
// Also whole-file read and write helpers. Header-only: engine and game tests both use it.
// Depends on: the standard library and POSIX (mkdtemp, kill).
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "sls-test") {
        const std::filesystem::path root = std::filesystem::temp_directory_path();
        removeAbandoned(root, prefix);
        std::string pattern = (root / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    // Folders "<prefix>-<pid>-......" whose process has ended.
    static void removeAbandoned(const std::filesystem::path& root, const std::string& prefix) {
        std::error_code ec;
        const std::string start = prefix + "-";
        for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.compare(0, start.size(), start) != 0) continue;
            const size_t dash = name.find('-', start.size());
            if (dash == std::string::npos || dash == start.size()) continue;
            const std::string digits = name.substr(start.size(), dash - start.size());
            if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
            const pid_t owner = static_cast<pid_t>(std::stol(digits));
            if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }

    std::string m_path;
};

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeWhole(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace testing_support
