// LeftoverFiles: the process number in a temporary name, and the sweep at start.
#include "engine/files/leftover_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

// The closing dash ends the number: for process 42, "tmp-42-" does not match a name starting
// "tmp-421-".
std::string LeftoverFiles::ownPrefix(const std::string& prefix) {
    return prefix + std::to_string(static_cast<long>(::getpid())) + "-";
}

bool LeftoverFiles::processRuns(long pid) {
    // kill takes zero and negative ids as process groups, so they are answered here.
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

size_t LeftoverFiles::removeLeftovers(const std::string& folder, const std::string& prefix) {
    namespace fs = std::filesystem;
    // Paths are gathered first because deleting during the walk could disturb the iterator.
    std::vector<fs::path> gone;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const size_t dash = rest.find('-');
        // Stays 0 unless digits run right up to the first dash. After prefix "tmp-", "12-a" gives
        // 12, while "old" gives 0, which processRuns() reports as not running, so that entry is
        // removed.
        long pid = 0;
        if (dash != std::string::npos && dash > 0 && dash <= 10 &&
            rest.find_first_not_of("0123456789") == dash)
            pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        if (pid == static_cast<long>(::getpid()) || processRuns(pid)) continue;
        gone.push_back(it->path());
    }
    size_t removed = 0;
    for (const fs::path& path : gone) {
        std::error_code ignored;
        if (fs::remove_all(path, ignored) > 0) ++removed;
    }
    return removed;
}

}  // namespace engine
