#include "engine/render/texture_cache.h"

#include <iterator>

#include "engine/files/file_utils.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// Keyed by full path, so "a.png" and the same file named through another search folder share it.
std::string TextureCache::keyFor(const std::string& name) const {
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    return path.empty() ? name : path;
}

Texture* TextureCache::addImage(const std::string& name) {
    const std::string key = keyFor(name);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second.get();
    RefPtr<Texture> texture = Texture::createFromFile(name);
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
    m_textures.erase(name);
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

void TextureCache::removeUnusedTextures() {
    std::erase_if(m_textures, [](const auto& entry) { return entry.second->refCount() == 1; });
}

}  // namespace engine
