// AssetRoot: the program's location, the relative folder beside it, and the completeness check.
#include "host/asset_root.h"

#include <filesystem>
#include <system_error>

namespace host {
namespace {

namespace fs = std::filesystem;

// Relative to the folder the program lies in: Debian puts games in prefix/games and their data in
// prefix/share/games/<name>.
constexpr const char* kBesideProgram = "../share/games/sunny-lagoon";

// Empty when every search folder is there and holds at least one entry; else what is missing.
std::string missingIn(const fs::path& root, const std::vector<std::string>& searchFolders) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "there is no such folder";
    std::string missing;
    for (const std::string& name : searchFolders) {
        const fs::path folder = root / name;
        if (fs::is_directory(folder, ec) && !fs::is_empty(folder, ec) && !ec) continue;
        missing += (missing.empty() ? "" : ", ") + name + "/";
    }
    return missing.empty() ? "" : "it lacks " + missing;
}

}  // namespace

std::string runningProgramFile() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

AssetRoot findAssetRoot(const std::string& programFile, const char* override,
                        const std::vector<std::string>& searchFolders) {
    std::error_code ec;
    fs::path root;
    std::string how;
    if (override && *override) {
        root = fs::absolute(override, ec);
        how = "named by SLS_ASSETS";
    } else if (!programFile.empty()) {
        root = fs::path(programFile).parent_path() / kBesideProgram;
        how = "the folder beside the program";
    } else {
        return {{}, "cannot tell where the program lies, so its assets cannot be found; set SLS_ASSETS to the "
                    "asset folder"};
    }
    root = root.lexically_normal();
    // The canonical form names the real folder (a build tree's link, followed) in messages and paths.
    if (fs::path real = fs::canonical(root, ec); !ec) root = real;
    std::string text = root.string();
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    const std::string missing = missingIn(root, searchFolders);
    if (!missing.empty())
        return {{}, "the game's assets are missing or incomplete in '" + text + "' (" + how + "): " + missing +
                        (override && *override ? "" : "; reinstall the game, or set SLS_ASSETS to an asset folder")};
    return {text, {}};
}

}  // namespace host
