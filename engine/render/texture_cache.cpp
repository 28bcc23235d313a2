// TextureCache: the cache and the run's name-to-path memory.
#include "engine/render/texture_cache.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/base/log.h"
#include "engine/files/file_utils.h"

#ifndef SLS_SKIP_OWN_ASSET_CHECKSUMS
// With the default 0, the flag addImage passes to loadFile is true for every file. A build that
// sets 1 turns checksums off for own assets only.
#define SLS_SKIP_OWN_ASSET_CHECKSUMS 0
#endif

namespace engine {
namespace {
// Pixels decoded ahead, by the full path they were decoded for. Filled on any thread, taken on the
// main thread.
std::mutex g_aheadMutex;
// Takes no lock itself, so callers must hold g_aheadMutex for as long as they use the returned
// map.
std::map<std::string, ImageLoad>& decodedAhead() {
    static std::map<std::string, ImageLoad> loads;
    return loads;
}

ImageLoad takeDecodedAhead(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(g_aheadMutex);
    auto it = decodedAhead().find(fullPath);
    // A refused load stays in the map so that decodedAheadFailure can still report it; the caller
    // sees an empty load whose ok() is false.
    if (it == decodedAhead().end() || !it->second.ok()) return {};
    ImageLoad load = std::move(it->second);
    decodedAhead().erase(it);
    return load;
}

// A capture may be named through a relative writable folder and shown through an absolute path.
std::string absoluteForm(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // The normalising is textual and does not follow symbolic links. noteOwnCapture and addImage
    // must both go through here, or their keys would not match.
    return ec ? path : absolute.lexically_normal().string();
}
}  // namespace

void TextureCache::decodeAhead(const std::string& file, const std::string& fullPath, uint64_t maxPixels,
                               size_t maxBytes) {
    // Decoding happens before the lock is taken, so a slow image does not hold up the main
    // thread's look-ups. A second decode for the same path replaces the first outcome.
    ImageLoad load = Texture::loadFileNow(file, maxPixels, maxBytes);
    std::lock_guard<std::mutex> lock(g_aheadMutex);
    decodedAhead()[fullPath] = std::move(load);
}

std::optional<std::string> TextureCache::decodedAheadFailure(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(g_aheadMutex);
    auto it = decodedAhead().find(fullPath);
    if (it == decodedAhead().end()) return std::nullopt;
    if (it->second.ok()) return std::string();
    std::string reason = it->second.reason();
    decodedAhead().erase(it);
    return reason;
}

void TextureCache::dropDecodedAhead() {
    std::lock_guard<std::mutex> lock(g_aheadMutex);
    decodedAhead().clear();
}

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() = default;

std::string TextureCache::resolve(const std::string& name) const {
    const FileUtils& files = FileUtils::getInstance();
    // One changed search folder can redirect any name, so the whole memory is dropped rather than
    // single entries.
    if (m_pathsGeneration != files.getGeneration()) {
        m_paths.clear();
        m_pathsGeneration = files.getGeneration();
    }
    if (auto it = m_paths.find(name); it != m_paths.end()) return it->second;
    std::string path = files.fullPathForFilename(name);
    if (!path.empty()) m_paths.emplace(name, path);
    return path;
}

// Keyed by full path, so "a.png" and the same file named through another search folder share it.
std::string TextureCache::keyFor(const std::string& name) const {
    std::string path = resolve(name);
    return path.empty() ? name : path;
}

// The pointer returned is not counted as a reference: the cache owns the texture, and a caller
// that keeps it must hold its own.
Texture* TextureCache::addImage(const std::string& name) {
    std::string path = resolve(name);
    const std::string key = path.empty() ? name : path;
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second.get();
    if (path.empty()) {
        Log::warning("engine", "Texture: image \"%s\" not found", name.c_str());
        return nullptr;
    }
    const bool own = Texture::isOwnAsset(path);
    if (!own) {
        // Taking the pixels uses them up: if the texture is later removed from the cache, the next
        // call reads the file.
        if (ImageLoad ahead = takeDecodedAhead(path); ahead.ok()) {
            RefPtr<Texture> texture = Texture::fromFileLoad(std::move(ahead), name, path);
            Texture* raw = texture.get();
            if (texture) m_textures.emplace(key, std::move(texture));
            return raw;
        }
    }
    bool readFailed = false;
    uint64_t maxPixels = Texture::kMaxPixels;
    // The noted size can only raise the budget. A 5120 x 2880 capture gives 14,745,600 pixels
    // against the usual 8,294,400, so the larger number applies; a 1920 x 1080 one leaves the
    // default.
    if (!m_ownCaptures.empty())
        if (auto it = m_ownCaptures.find(absoluteForm(path)); it != m_ownCaptures.end())
            maxPixels = std::max(maxPixels, it->second);
    RefPtr<Texture> texture =
        Texture::loadFile(name, path, own, !(SLS_SKIP_OWN_ASSET_CHECKSUMS && own), &readFailed, maxPixels);
    if (readFailed) {
        // The file remembered for the name may have gone: look again, as a first look-up would.
        m_paths.erase(name);
        const std::string again = resolve(name);
        if (again.empty()) {
            Log::warning("engine", "Texture: image \"%s\" not found", name.c_str());
            return nullptr;
        }
        // The name now leads to another file, so the call starts over with that file's key,
        // ownership and budget. If the path is unchanged, the load is tried once more without
        // readFailed, so that a second read failure is logged.
        if (again != path) return addImage(name);
        texture = Texture::loadFile(name, path, own, !(SLS_SKIP_OWN_ASSET_CHECKSUMS && own), nullptr, maxPixels);
    }
    if (!texture) return nullptr;
    Texture* raw = texture.get();
    m_textures.emplace(key, std::move(texture));
    return raw;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = m_textures.find(keyFor(name));
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    m_textures.erase(keyFor(name));
    // Also drops an entry keyed by the name as given, in case the look-up leads to a different
    // path.
    m_textures.erase(name);
}

void TextureCache::waitForDecoding() const {
    for (const auto& entry : m_textures) entry.second->waitForDecoding();
}

void TextureCache::noteOwnCapture(const std::string& fullPath, int width, int height) {
    // Widening before multiplying keeps a large frame from overflowing int. The latest size noted
    // for a path wins.
    if (width > 0 && height > 0) m_ownCaptures[absoluteForm(fullPath)] = uint64_t(width) * uint64_t(height);
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference, so a texture known only through a raw pointer from
    // addImage is freed here.
    std::erase_if(m_textures, [](const auto& entry) { return entry.second->refCount() == 1; });
}

}  // namespace engine
