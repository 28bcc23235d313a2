// Where layout files come from: resolves a file name to a full path and reads the whole file with
// a size cap. The one place to switch when the engine's file utilities take over path lookup.
// Depends on: the standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Folders tried in order before the name as given (relative to the working folder, or absolute).
void setLayoutSearchPaths(std::vector<std::string> paths);
// The full path of an existing regular file, or "" when there is none.
std::string resolveLayoutPath(const std::string& file);
// Reads the file at a full path; false with a reason when it cannot be read or exceeds the cap.
bool readLayoutText(const std::string& fullPath, size_t maxBytes, std::string& text, std::string& error);

}  // namespace engine
