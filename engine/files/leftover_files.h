// LeftoverFiles: temporary files and folders that name the process that made them, so that the
// leftovers of a run that was killed can be told from those of a run still going and removed at
// the next start. A name is "<prefix><pid>-<anything>"; a name with the prefix but no process
// number (an older layout) counts as a leftover too.
// Depends on the standard library and POSIX (kill with signal 0).
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class LeftoverFiles {
public:
    // "<prefix><this process's id>-": what a new temporary name of this process starts with.
    static std::string ownPrefix(const std::string& prefix);
    // Removes (folders with what they hold) the entries of `folder` named with `prefix` whose
    // process has ended; answers how many went. Never touches this process's own or a running
    // process's names.
    static size_t removeLeftovers(const std::string& folder, const std::string& prefix);
    // Whether a process of this id is running (a process of another user counts as running).
    static bool processRuns(long pid);
};

}  // namespace engine
