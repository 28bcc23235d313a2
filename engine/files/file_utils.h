// FileUtils: where the game's files are found and where it may write. Names are looked up in the
// search folders in the order they were appended ("coins/coins/0.png" works as a name too);
// absolute paths pass through. With a language folder set, the search folders under the resource
// root are first looked in as that folder mirrors them (the chosen language's files), then as
// they are. A relative name whose ".." components would climb out of the search
// folder is refused. The writable folder holds settings, captures and downloads; the host sets it.
// Reads are bounded in size and report failure as a value. A look-up observer, when set, hears
// every name asked for and whether it was found (for asset checks); reset() leaves it in place.
// Depends on: engine/base (Log). Main thread only (the look-up tables are not locked).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct FileData {
    std::string bytes;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

class FileUtils {
public:
    static constexpr size_t kDefaultMaxBytes = 64u * 1024u * 1024u;

    static FileUtils& getInstance();

    // Back to no search folders and the default writable folder (the current folder): for tests.
    void reset();

    // Appends a folder; a trailing '/' is added when missing. A relative folder is taken under the
    // resource root when one is set, else from the current folder at look-up time.
    void addSearchPath(const std::string& folder);
    // Where the platform keeps the game's asset folders (on a device, the package's assets; on the
    // desktop, the repository's assets/). Applies to folders added after it is set.
    void setResourceRoot(const std::string& folder);
    void setSearchPaths(const std::vector<std::string>& folders);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // The language layer: a folder under the resource root ("lang/es") that mirrors the search
    // folders with the files of one language. A name is looked up first in the mirrors of the
    // search folders that lie under the resource root, in their order (<root>/lang/es/sounds/ for
    // <root>/sounds/), then in the search folders themselves: a language's file takes the place
    // of the common one of the same name, and every other name falls through. Empty (the default,
    // and after reset): no layer.
    void setLanguageFolder(const std::string& folder);
    const std::string& getLanguageFolder() const { return m_languageFolder; }

    // The full path of the first existing match, or "" when none is found or the name is refused.
    // With no search folders a relative name is looked up in the current folder.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // True for names that would climb out of the folder they are looked up in.
    static bool escapesFolder(const std::string& name);
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // The folder part of a path, with its trailing '/' ("" when there is none).
    static std::string folderOf(const std::string& path);

    // Always ends with '/'.
    const std::string& getWritablePath() const { return m_writablePath; }
    void setWritablePath(const std::string& folder);

    // Hears every fullPathForFilename call (and so every isFileExist and read): the name as asked
    // and whether a file was found. Empty to stop. Called on the asking thread, before the result
    // is returned; it must not look names up itself.
    using LookupObserver = std::function<void(const std::string& name, bool found)>;
    void setLookupObserver(LookupObserver observer) { m_lookupObserver = std::move(observer); }

    // Reads the whole file named (looked up as above). Fails, with a reason, on a missing file, an
    // unreadable one or one larger than maxBytes.
    FileData getDataFromFile(const std::string& name, size_t maxBytes = kDefaultMaxBytes) const;
    // The same for a full path, without a look-up (and so without the observer): any thread.
    static FileData readWholeFile(const std::string& path, size_t maxBytes = kDefaultMaxBytes);

    // Changes whenever what a name resolves to may change (search folders, resource root, writable
    // folder, reset): holders of resolved paths (TextureCache) drop them then.
    uint64_t getGeneration() const { return m_generation; }

private:
    FileUtils();
    std::string findFullPath(const std::string& name) const;
    void mirrorSearchPaths();

    std::vector<std::string> m_searchPaths;
    // What a relative name is looked up in: the language mirrors, then the search paths. Kept by
    // mirrorSearchPaths whenever either side changes.
    std::vector<std::string> m_lookupPaths;
    std::string m_languageFolder;
    std::string m_resourceRoot;
    std::string m_writablePath;
    LookupObserver m_lookupObserver;
    uint64_t m_generation = 0;
};

}  // namespace engine
