// Where layout files come from: full paths through the engine's search folders, and whole-file
// reads with a size cap. The one place the loader touches files.
// Depends on: engine/files (FileUtils).
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// The full path of the file through the search folders, or "" when there is none.
std::string resolveLayoutPath(const std::string& file);
// Reads the file at a full path; false with a reason when it cannot be read or exceeds the cap.
bool readLayoutText(const std::string& fullPath, size_t maxBytes, std::string& text, std::string& error);

}  // namespace engine
