// TextureCache: textures by full path, so a file is decoded once however many sprites show it.
// A texture is unused when nobody but the cache holds it.
// Depends on: engine/render/texture, engine/files.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    // The cached texture for the file, loading it on first use; null (logged) when it cannot be loaded.
    Texture* addImage(const std::string& name);
    // Null when the file is not cached.
    Texture* getTextureForKey(const std::string& name) const;
    // Forgets the file (holders keep their texture); the next addImage reads the file again.
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    void removeUnusedTextures();
    size_t size() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
};

}  // namespace engine
