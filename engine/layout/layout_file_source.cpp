// Layout file lookup through search paths and capped whole-file reads.
#include "engine/layout/layout_file_source.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {
namespace {
std::vector<std::string>& searchPaths() {
    static std::vector<std::string> paths;
    return paths;
}

bool isRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
}  // namespace

void setLayoutSearchPaths(std::vector<std::string> paths) { searchPaths() = std::move(paths); }

std::string resolveLayoutPath(const std::string& file) {
    if (file.empty()) return {};
    std::filesystem::path name(file);
    if (!name.is_absolute()) {
        for (const auto& folder : searchPaths()) {
            std::filesystem::path candidate = std::filesystem::path(folder) / name;
            if (isRegularFile(candidate)) return candidate.string();
        }
    }
    return isRegularFile(name) ? name.string() : std::string();
}

bool readLayoutText(const std::string& fullPath, size_t maxBytes, std::string& text, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(fullPath, ec);
    if (ec) {
        error = "cannot be read";
        return false;
    }
    if (size > maxBytes) {
        error = "file larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
        return false;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // The file may have shrunk since it was measured; keep what was read.
    text.resize(static_cast<size_t>(in.gcount()));
    return true;
}

}  // namespace engine
