// TextureCache: textures by full path, so a file is decoded once however many sprites show it.
// A texture is unused when nobody but the cache holds it.
//
// The game's own asset files are decoded deferred (see Texture): addImage answers at once with a
// texture of the right size whose pixels decode on the worker threads, so a new screen's images
// decode in parallel while it is built, and its first frame waits for them. Files in the writable
// folder (downloads, captures, test fixtures) are decoded at once, as untrusted input is.
//
// Images from outside (the promotion's downloads) can be decoded before they are asked for, on the
// thread that fetched them (decodeAhead, a downloader's verify step): addImage then takes the
// pixels without decoding, so no outside file costs a frame its decode.
//
// Names are resolved to full paths once per run (until the search folders change): a cache hit
// touches no file. A name that was not found is looked up again next time.
// Depends on: engine/render/texture, engine/files.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();
    ~TextureCache();

    // The cached texture for the file, loading it on first use; null (logged) when it cannot be loaded.
    Texture* addImage(const std::string& name);
    // Null when the file is not cached.
    Texture* getTextureForKey(const std::string& name) const;
    // Forgets the file (holders keep their texture); the next addImage reads the file again.
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    void removeUnusedTextures();
    size_t size() const { return m_textures.size(); }
    // Waits until every cached texture's deferred pixels are decoded (benchmarks: a settled heap).
    void waitForDecoding() const;
    // Any thread: decodes the image in `file` as outside input (checksums on, within `maxPixels`
    // and `maxBytes`) and keeps the outcome for `fullPath`, where the file is about to be put: the
    // pixels for the next addImage of it, or why it was refused for decodedAheadFailure.
    static void decodeAhead(const std::string& file, const std::string& fullPath, uint64_t maxPixels,
                            size_t maxBytes);
    // What decodeAhead found for `fullPath`: nothing when it was not decoded ahead, empty when it
    // decoded (the pixels stay for addImage), else the reason it was refused (forgotten then).
    static std::optional<std::string> decodedAheadFailure(const std::string& fullPath);
    // Drops every outcome decoded ahead and not taken yet (tests).
    static void dropDecodedAhead();
    // The renderer wrote the file at `fullPath`: a picture of the game's own frame of this size.
    // Loaded later in the run, it is held to that size rather than to the budget for outside
    // images (a frame over 4K is still the game's own picture); a file replaced by a larger one is
    // refused as before.
    void noteOwnCapture(const std::string& fullPath, int width, int height);

private:
    TextureCache() = default;
    // The full path of the name (remembered for the run), or "" when no file is found.
    std::string resolve(const std::string& name) const;
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
    mutable std::unordered_map<std::string, std::string> m_paths;    // name -> full path
    mutable uint64_t m_pathsGeneration = 0;
    std::unordered_map<std::string, uint64_t> m_ownCaptures;  // full path -> pixels written
};

}  // namespace engine
