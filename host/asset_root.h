// AssetRoot: the one place that decides which folder holds the game's asset folders. SLS_ASSETS
// when it is set; else ../share/games/sunny-lagoon beside the running program, which is where an
// installed program's assets lie (prefix/games/sunny-lagoon, prefix/share/games/sunny-lagoon) and
// what a build tree mirrors with a link to the source tree's assets/ (made at configure time), so
// nothing about the source tree is compiled into the program. The folder found must hold every
// search folder, each with something in it; otherwise the error names the folder that was looked at.
// Layers over the root (a language's folder) are the file look-up's business, not this one's.
// Depends on: the standard library only.
#pragma once

#include <string>
#include <vector>

namespace host {

struct AssetRoot {
    std::string folder;  // absolute, without a trailing '/'; empty on failure
    std::string error;   // set on failure: what is wrong, naming the folder looked at
};

// The running program's own file, links resolved ("" when the system cannot say).
std::string runningProgramFile();

// Where the assets are, for a program at `programFile`; `override` is SLS_ASSETS (null or empty:
// not set). `searchFolders` are the folders the game adds under the root.
AssetRoot findAssetRoot(const std::string& programFile, const char* override,
                        const std::vector<std::string>& searchFolders);

}  // namespace host
