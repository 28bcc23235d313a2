// Texture: a decoded image kept as an ARGB8888 SDL surface (converted once at load), plus the SDL
// texture made from it lazily for the renderer that draws it. Images are bounded in size; a file
// that is missing, truncated or too large gives a null texture and one log line.
// Depends on: engine/base, engine/files, SDL2, SDL2_image.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/math/size.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture : public Ref {
public:
    static constexpr int kMaxSide = 8192;
    // What one decoded image may cost: width × height from its header, checked before decoding
    // (a 4K frame, 32 MiB as ARGB). Callers that know their use ask for less.
    static constexpr uint64_t kMaxPixels = 3840ull * 2160ull;

    // Loads a file found through FileUtils. Null (logged) on failure.
    static RefPtr<Texture> createFromFile(const std::string& name, uint64_t maxPixels = kMaxPixels);
    // Decodes an encoded image held in memory (PNG, JPEG, BMP or QOI: the formats whose header
    // states the size, see image_header.h); `what` names it in the log. An image that states more
    // than `maxPixels` (or kMaxSide on a side) is refused before it is decoded.
    static RefPtr<Texture> createFromMemory(const void* data, size_t size, const std::string& what,
                                            uint64_t maxPixels = kMaxPixels);
    // Takes ownership of the surface (converted to ARGB8888 when needed). Null if the surface is null
    // or too large.
    static RefPtr<Texture> createFromSurface(SDL_Surface* surface, const std::string& what);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return {float(m_width), float(m_height)}; }
    // Where the texture came from (full path, or a description for generated ones).
    const std::string& getPath() const { return m_path; }
    SDL_Surface* getSurface() const { return m_surface; }

    // The SDL texture for this renderer, made on first use. `rendererSerial` tells renderers apart
    // so that a texture never reuses an SDL texture of a renderer that has gone.
    SDL_Texture* sdlTextureFor(SDL_Renderer* renderer, uint64_t rendererSerial);

private:
    Texture(SDL_Surface* surface, std::string path);
    ~Texture() override;
    void dropSdlTexture();

    SDL_Surface* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    SDL_Texture* m_sdlTexture = nullptr;
    uint64_t m_sdlTextureSerial = 0;  // serial of the renderer that owns m_sdlTexture
};

}  // namespace engine
