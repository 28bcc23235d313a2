// Texture: a decoded image in the ARGB8888 pixel format, plus the SDL texture made from it lazily for
// the renderer that draws it. Images are bounded in size; a file that is missing, truncated or too
// large gives a null texture and one log line.
//
// Deferred decoding (the texture cache's choice for the game's own asset files): the file is read
// and its header checked at once, so the size is known and every refusal is logged as before; the
// pixels are decoded on a small pool of worker threads once the renderer first finds the texture
// shown (startDecoding: a frame's visit, which a headless renderer makes in every frame while some
// decode is unstarted), and whoever needs them first (the first frame that draws the texture)
// waits for them, or decodes them itself if no worker has started. So the images a new screen
// shows decode in parallel in its first frame, those it hides (a dialog for later, art parked off
// the frame, a clear picture) cost nothing until they show, and what is drawn is unchanged. Own assets are checked when the game is built (the asset check), so a decode
// after a good header does not fail; should it, the texture draws nothing and one line says why.
//
// Pixels are held once: a texture made from a file lets its decoded pixels go as soon as the SDL
// texture holds them, and decodes the file again only if another renderer asks for it; the
// headless frame draws the pixels held here and makes no SDL texture of them. Textures
// made from memory or from a surface keep theirs (nothing else could make them again).
// Depends on: engine/base (Log, WorkerPool), engine/files, engine/render/image_header,
// engine/render/image_decoder, SDL2.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/math/size.h"
#include "engine/render/image_header.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// The outcome of reading and decoding one image, before it becomes a texture.
struct ImageLoad {
    enum class Failure { None, Read, NotAnImage, OverBudget, Decode };
    SDL_Surface* surface = nullptr;  // ARGB8888, owned; null unless failure is None
    Failure failure = Failure::None;
    std::string detail;              // Read: the read error; Decode: the decoder's message
    ImageHeader header{};            // OverBudget: what the image states
    uint64_t maxPixels = 0;          // OverBudget: the budget it broke

    ImageLoad() = default;
    ImageLoad(ImageLoad&& other) noexcept;
    ImageLoad& operator=(ImageLoad&& other) noexcept;
    ~ImageLoad();
    bool ok() const { return surface != nullptr; }
    // Hands the surface over (the load no longer frees it).
    SDL_Surface* release();
    // The log line for a failure, naming the image as the caller did.
    std::string message(const std::string& name) const;
    // The failure alone, without a name ("not a PNG, JPEG, BMP or QOI image", ...).
    std::string reason() const;
};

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

    // ---- the pieces of loading
    // Whether the file at `fullPath` is one of the game's own shipped assets (anything outside the
    // writable folder, which holds downloads, captures and test fixtures).
    static bool isOwnAsset(const std::string& fullPath);
    // Loads the file at `fullPath` (found for `name`, which the log names). Deferred: the pixels
    // decode on the worker threads (see above). `verifyChecksums` false skips the PNG checksums.
    // When `readFailed` is given, a file that cannot be read is not logged but reported there.
    static RefPtr<Texture> loadFile(const std::string& name, const std::string& fullPath, bool deferred,
                                    bool verifyChecksums, bool* readFailed = nullptr,
                                    uint64_t maxPixels = kMaxPixels);
    // Pure (any thread): bytes to an ImageLoad, refusing what the header says is too large.
    static ImageLoad loadImageMemory(const void* data, size_t size, uint64_t maxPixels, bool verifyChecksums);
    // A texture of the load (which it empties), or null after logging why.
    static RefPtr<Texture> fromLoad(ImageLoad&& load, const std::string& name);
    // Pure (any thread): the file at `fullPath` read and decoded at once as outside input
    // (checksums on), refused over `maxPixels` or `maxBytes`.
    static ImageLoad loadFileNow(const std::string& fullPath, uint64_t maxPixels, size_t maxBytes);
    // fromLoad for pixels decoded from the file at `fullPath`: like a texture loadFile makes, it
    // lets its pixels go once uploaded.
    static RefPtr<Texture> fromFileLoad(ImageLoad&& load, const std::string& name, const std::string& fullPath);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return {float(m_width), float(m_height)}; }
    // Where the texture came from (full path, or a description for generated ones).
    const std::string& getPath() const { return m_path; }
    // Whether the decoded pixels are held here now (not while they decode, nor once an SDL texture
    // of a file holds them).
    bool holdsPixels() const { return m_surface != nullptr; }
    bool isDecoding() const { return bool(m_decoding); }
    // Hands the deferred decode to the worker pool, unless it is already there or done (main thread).
    void startDecoding();
    // Some deferred decode waits for its texture to be shown (any texture; main thread).
    static bool hasUnstartedDecodes();
    // Some texture's deferred pixels are not taken yet: unstarted, decoding, or decoded and not
    // uploaded (any texture; main thread).
    static bool hasPendingDecodes();
    // Decodes the deferred pixels on this thread unless a worker has claimed them (main thread:
    // it shares a new frame's decodes with the workers instead of waiting for each in turn).
    void decodeUnlessClaimed();
    // The deferred pixels could not be had: the texture draws nothing.
    bool hasFailed() const { return m_failed; }
    // Every pixel has alpha 255, as decoding found or, for deferred pixels, as the file's header
    // states before they are decoded (false when not known, or not decoded yet).
    bool isOpaque() const { return m_opaque; }
    // Waits for deferred pixels (logging once if they cannot be had); false when there are none.
    bool finishDecoding();
    // Waits until deferred pixels are decoded, without taking them (nothing is logged).
    void waitForDecoding() const;
    // The pixels can be had at once, without a wait and without a failure to log: decoded well,
    // or held (never waits).
    bool isDecodedWell() const;
    bool hasSdlTextureFor(uint64_t rendererSerial) const { return m_sdlTexture && m_sdlTextureSerial == rendererSerial; }

    // The decoded pixels themselves, for a renderer that draws them without an SDL texture (the
    // headless frame, which then holds a texture's pixels once, here): waits for deferred pixels; a
    // file's pixels let go to an SDL texture are decoded again. Null when none can be had (logged).
    const SDL_Surface* pixelsToDraw();

    // The SDL texture for this renderer, made on first use. `rendererSerial` tells renderers apart
    // so that a texture never reuses an SDL texture of a renderer that has gone.
    SDL_Texture* sdlTextureFor(SDL_Renderer* renderer, uint64_t rendererSerial);

private:
    struct Decoding;
    Texture(SDL_Surface* surface, std::string path);
    Texture(int width, int height, std::string path);
    ~Texture() override;
    void dropSdlTexture();
    bool decodeFileAgain();

    SDL_Surface* m_surface = nullptr;  // null while decoding, and once uploaded when m_reloadPath is set
    std::shared_ptr<Decoding> m_decoding;  // set until the deferred pixels are taken
    std::string m_name;                    // as the loader was asked, for the log
    bool m_failed = false;                 // the deferred pixels could not be had
    bool m_opaque = false;                 // set by loadFile from the header, by finishDecoding from the decoder
    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    std::string m_reloadPath;  // the file to decode again for another renderer; empty: keep the pixels
    bool m_reloadVerifies = true;
    uint64_t m_reloadMaxPixels = kMaxPixels;  // the budget it was loaded under
    SDL_Texture* m_sdlTexture = nullptr;
    uint64_t m_sdlTextureSerial = 0;  // serial of the renderer that owns m_sdlTexture
};

}  // namespace engine
