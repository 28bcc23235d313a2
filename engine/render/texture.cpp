// Texture: decoding (bounded: the image header's size is checked before decoding), conversion to ARGB8888,
// and the lazily made SDL texture.
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/log.h"
#include "engine/files/file_utils.h"
#include "engine/render/image_header.h"
#include "engine/render/renderer_registry.h"

namespace engine {
namespace {
constexpr size_t kMaxImageFileBytes = 64u * 1024u * 1024u;

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string path)
    : m_surface(surface), m_width(surface->w), m_height(surface->h), m_path(std::move(path)) {}

Texture::~Texture() {
    dropSdlTexture();
    SDL_FreeSurface(m_surface);
}

void Texture::dropSdlTexture() {
    if (m_sdlTexture && RendererRegistry::isAlive(m_sdlTextureSerial)) SDL_DestroyTexture(m_sdlTexture);
    m_sdlTexture = nullptr;
    m_sdlTextureSerial = 0;
}

RefPtr<Texture> Texture::createFromFile(const std::string& name, uint64_t maxPixels) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        Log::warning("engine", "Texture: image \"%s\" not found", name.c_str());
        return nullptr;
    }
    FileData data = FileUtils::getInstance().getDataFromFile(path, kMaxImageFileBytes);
    if (!data) {
        Log::warning("engine", "Texture: cannot read \"%s\" (%s)", name.c_str(), data.error.c_str());
        return nullptr;
    }
    RefPtr<Texture> t = createFromMemory(data.bytes.data(), data.bytes.size(), name, maxPixels);
    if (t) t->m_path = path;
    return t;
}

RefPtr<Texture> Texture::createFromMemory(const void* data, size_t size, const std::string& what,
                                          uint64_t maxPixels) {
    if (!data || size == 0 || size > kMaxImageFileBytes) {
        Log::warning("engine", "Texture: image \"%s\" is empty or too large", what.c_str());
        return nullptr;
    }
    const std::optional<ImageHeader> header = readImageHeader(static_cast<const unsigned char*>(data), size);
    if (!header) {
        Log::warning("engine", "Texture: \"%s\" is not a PNG, JPEG, BMP or QOI image whose size can be read; refused",
                   what.c_str());
        return nullptr;
    }
    if (header->width > uint32_t(kMaxSide) || header->height > uint32_t(kMaxSide) || header->pixels() > maxPixels) {
        Log::warning("engine", "Texture: %s image \"%s\" of %u x %u px is over its budget of %llu px; refused",
                   imageFormatName(header->format), what.c_str(), header->width, header->height,
                   static_cast<unsigned long long>(maxPixels));
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        Log::warning("engine", "Texture: cannot decode \"%s\" (%s)", what.c_str(), IMG_GetError());
        return nullptr;
    }
    return createFromSurface(surface, what);
}

RefPtr<Texture> Texture::createFromSurface(SDL_Surface* surface, const std::string& what) {
    if (!surface) return nullptr;
    if (surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide) {
        Log::warning("engine", "Texture: image \"%s\" of %d x %d px refused", what.c_str(), surface->w, surface->h);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::error("engine", "Texture: cannot convert \"%s\" (%s)", what.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    return RefPtr<Texture>(new Texture(surface, what));
}

SDL_Texture* Texture::sdlTextureFor(SDL_Renderer* renderer, uint64_t rendererSerial) {
    if (m_sdlTexture && m_sdlTextureSerial == rendererSerial) return m_sdlTexture;
    dropSdlTexture();
    m_sdlTexture = SDL_CreateTextureFromSurface(renderer, m_surface);
    if (!m_sdlTexture) {
        Log::error("engine", "Texture: cannot upload \"%s\" (%s)", m_path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(m_sdlTexture, SDL_BLENDMODE_BLEND);
    // Smooth sampling: turned and scaled art would otherwise get stair-stepped outlines.
    SDL_SetTextureScaleMode(m_sdlTexture, SDL_ScaleModeLinear);
    m_sdlTextureSerial = rendererSerial;
    return m_sdlTexture;
}

}  // namespace engine
