// Layout file lookup and capped reads through FileUtils.
#include "engine/layout/layout_file_source.h"

#include "engine/files/file_utils.h"

namespace engine {

// Both functions use the shared FileUtils instance: one turns a name into a full path, answering
// an empty name with an empty path, and the other reads that path under the cap, leaving text
// untouched on failure.
std::string resolveLayoutPath(const std::string& file) {
    if (file.empty()) return {};
    return FileUtils::getInstance().fullPathForFilename(file);
}

bool readLayoutText(const std::string& fullPath, size_t maxBytes, std::string& text, std::string& error) {
    FileData data = FileUtils::getInstance().getDataFromFile(fullPath, maxBytes);
    if (!data) {
        error = "cannot be read: " + data.error + " (the limit is " + std::to_string(maxBytes) + " bytes)";
        return false;
    }
    text = std::move(data.bytes);
    return true;
}

}  // namespace engine
