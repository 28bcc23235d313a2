// Texture: bounded loading (the image header's size is checked before decoding), one-pass decoding
// into ARGB8888 (at once or on the worker pool), and the lazily made SDL texture, after which a
// file's pixels are let go.
#include "engine/render/texture.h"

#include <SDL.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/worker_pool.h"
#include "engine/files/file_utils.h"
#include "engine/render/image_decoder.h"
#include "engine/render/renderer_registry.h"

#ifndef SLS_SKIP_OWN_ASSET_CHECKSUMS
// Checks an image's stated size, then decodes it at once into an ImageLoad or later through a
// Decoding job shared with the worker pool. The surface has one owner at a time: it passes from
// the decoder to the load or job, then to the Texture. sdlTextureFor ends both paths by collecting
// deferred pixels if there are any and uploading them for the renderer that asks. Worker threads
// touch only the job, so the Texture's own members are used without a lock.
#define SLS_SKIP_OWN_ASSET_CHECKSUMS 0
#endif

namespace engine {
namespace {
// Limits the encoded bytes; the decoded size has its own limits, checked from the header.
constexpr size_t kMaxImageFileBytes = 64u * 1024u * 1024u;

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The cores this process may run on: its affinity, which a pinned run (CI) or a small phone
// narrows below the machine's count.
unsigned usableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when the count is unknown. Raising it to 1 keeps the
    // subtraction in decodePool from wrapping round.
    return std::max(1u, std::thread::hardware_concurrency());
}

// One worker fewer than the usable cores, at most four: the main thread keeps a core for building
// the scene, and decodes the pixels it waits for itself (see Decoding), so no core is left idle.
// SDL works out the processor's features on first use without a lock; the workers' first surfaces
// would be that first use, all at once, and a thread that reads the half-done answer leaves the
// whole process without SDL's SIMD blitters and audio converters. So it is settled here first.
WorkerPool& decodePool() {
    static WorkerPool pool = [] {
        (void)SDL_HasSSE2();
        return WorkerPool(std::clamp<size_t>(usableCores() - 1, 1, 4));
    }();
    return pool;
}

// Deferred decodes not yet handed to the pool (nor claimed by the main thread, nor dropped).
std::atomic<int> g_unstartedDecodes{0};
// Textures whose deferred pixels are not taken yet (set by loadFile, cleared by finishDecoding and
// the destructor).
std::atomic<int> g_pendingTextures{0};
}  // namespace

// One deferred decode. Whoever claims it first (a worker, or the main thread needing the pixels)
// decodes; the main thread then waits until it is done. Shared by the texture and the queued task,
// so either may go first.
struct Texture::Decoding {
    std::string bytes;
    bool verify = true;
    std::atomic<bool> started{false};  // posted to the pool, or past needing it (claimed, dropped)
    std::atomic<bool> claimed{false};

    Decoding() { ++g_unstartedDecodes; }
    // Leaves the unstarted count once; true for the caller that did.
    bool markStarted() {
        if (started.exchange(true)) return false;
        --g_unstartedDecodes;
        return true;
    }
    std::mutex mutex;
    std::condition_variable doneSignal;
    bool done = false;
    DecodedImage result;

    ~Decoding() {
        markStarted();
        if (result.surface) SDL_FreeSurface(result.surface);
    }
    void run() {
        markStarted();
        if (claimed.exchange(true)) return;
        DecodedImage decoded = decodeImage(bytes.data(), bytes.size(), verify);
        std::string().swap(bytes);
        {
            std::lock_guard<std::mutex> lock(mutex);
            result = std::move(decoded);
            done = true;
        }
        doneSignal.notify_all();
    }
    // The texture has gone before its pixels were needed: a worker that has not started skips it.
    void cancel() {
        if (!claimed.exchange(true)) {
            std::lock_guard<std::mutex> lock(mutex);
            std::string().swap(bytes);
            done = true;
        }
    }
    void waitUntilDone() {
        std::unique_lock<std::mutex> lock(mutex);
        doneSignal.wait(lock, [this] { return done; });
    }
    // Decoded, to a surface of this size (never waits).
    bool doneWell(int width, int height) {
        std::lock_guard<std::mutex> lock(mutex);
        return done && result.surface && result.surface->w == width && result.surface->h == height;
    }
    DecodedImage take() {
        run();
        std::unique_lock<std::mutex> lock(mutex);
        doneSignal.wait(lock, [this] { return done; });
        return std::exchange(result, DecodedImage{});
    }
};

// ---- ImageLoad

ImageLoad::ImageLoad(ImageLoad&& other) noexcept { *this = std::move(other); }

ImageLoad& ImageLoad::operator=(ImageLoad&& other) noexcept {
    if (this == &other) return *this;
    // The move constructor also comes through here, with surface already null from its default
    // initialiser.
    if (surface) SDL_FreeSurface(surface);
    surface = std::exchange(other.surface, nullptr);
    failure = other.failure;
    detail = std::move(other.detail);
    header = other.header;
    maxPixels = other.maxPixels;
    return *this;
}

ImageLoad::~ImageLoad() {
    if (surface) SDL_FreeSurface(surface);
}

// Afterwards ok() is false although failure may still be None.
SDL_Surface* ImageLoad::release() { return std::exchange(surface, nullptr); }

std::string ImageLoad::message(const std::string& name) const {
    // snprintf cuts longer text to fit, so a very long name shortens the log line and cannot
    // overrun the buffer.
    char line[1024];
    switch (failure) {
        case Failure::None: return {};
        case Failure::Read:
            std::snprintf(line, sizeof line, "Texture: cannot read \"%s\" (%s)", name.c_str(), detail.c_str());
            break;
        case Failure::NotAnImage:
            std::snprintf(line, sizeof line,
                          "Texture: \"%s\" is not a PNG, JPEG, BMP or QOI image whose size can be read; refused",
                          name.c_str());
            break;
        case Failure::OverBudget:
            std::snprintf(line, sizeof line, "Texture: %s image \"%s\" of %u x %u px is over its budget of %llu px; refused",
                          imageFormatName(header.format), name.c_str(), header.width, header.height,
                          static_cast<unsigned long long>(maxPixels));
            break;
        case Failure::Decode:
            std::snprintf(line, sizeof line, "Texture: cannot decode \"%s\" (%s)", name.c_str(), detail.c_str());
            break;
    }
    return line;
}

std::string ImageLoad::reason() const {
    char line[256];
    switch (failure) {
        case Failure::None: return {};
        case Failure::Read: return "cannot read (" + detail + ")";
        case Failure::NotAnImage: return "not a PNG, JPEG, BMP or QOI image whose size can be read";
        case Failure::OverBudget:
            std::snprintf(line, sizeof line, "%s image of %u x %u px, over its budget of %llu px",
                          imageFormatName(header.format), header.width, header.height,
                          static_cast<unsigned long long>(maxPixels));
            return line;
        case Failure::Decode: return "cannot decode (" + detail + ")";
    }
    return {};
}

// ---- loading

bool Texture::isOwnAsset(const std::string& fullPath) {
    // Compares text only, so it needs a full path in the same form as the writable path.
    return !startsWith(fullPath, FileUtils::getInstance().getWritablePath());
}

ImageLoad Texture::loadImageMemory(const void* data, size_t size, uint64_t maxPixels, bool verifyChecksums) {
    ImageLoad load;
    const std::optional<ImageHeader> header = readImageHeader(static_cast<const unsigned char*>(data), size);
    if (!header) {
        load.failure = ImageLoad::Failure::NotAnImage;
        return load;
    }
    // Both limits are needed: 8192 x 8192 passes the side limit, but its 67,108,864 pixels exceed
    // the default budget of 8,294,400.
    if (header->width > uint32_t(kMaxSide) || header->height > uint32_t(kMaxSide) || header->pixels() > maxPixels) {
        load.failure = ImageLoad::Failure::OverBudget;
        load.header = *header;
        load.maxPixels = maxPixels;
        return load;
    }
    DecodedImage decoded = decodeImage(data, size, verifyChecksums);
    if (!decoded.surface) {
        load.failure = ImageLoad::Failure::Decode;
        load.detail = decoded.error;
        return load;
    }
    load.surface = decoded.surface;
    return load;
}

RefPtr<Texture> Texture::fromLoad(ImageLoad&& load, const std::string& name) {
    if (!load.ok()) {
        Log::warning("engine", "%s", load.message(name).c_str());
        return nullptr;
    }
    // The surface leaves the load here, and createFromSurface frees it if it refuses it.
    return createFromSurface(load.release(), name);
}

ImageLoad Texture::loadFileNow(const std::string& fullPath, uint64_t maxPixels, size_t maxBytes) {
    FileData data = FileUtils::readWholeFile(fullPath, std::min(maxBytes, kMaxImageFileBytes));
    if (!data) {
        ImageLoad load;
        load.failure = ImageLoad::Failure::Read;
        load.detail = data.error;
        return load;
    }
    return loadImageMemory(data.bytes.data(), data.bytes.size(), maxPixels, true);
}

RefPtr<Texture> Texture::fromFileLoad(ImageLoad&& load, const std::string& name, const std::string& fullPath) {
    RefPtr<Texture> t = fromLoad(std::move(load), name);
    if (!t) return nullptr;
    t->m_name = name;
    t->m_path = fullPath;
    t->m_reloadPath = fullPath;
    return t;
}

RefPtr<Texture> Texture::loadFile(const std::string& name, const std::string& fullPath, bool deferred,
                                  bool verifyChecksums, bool* readFailed, uint64_t maxPixels) {
    FileData data = FileUtils::readWholeFile(fullPath, kMaxImageFileBytes);
    if (!data) {
        if (readFailed) {
            *readFailed = true;
            return nullptr;
        }
        ImageLoad load;
        load.failure = ImageLoad::Failure::Read;
        load.detail = data.error;
        return fromLoad(std::move(load), name);
    }
    RefPtr<Texture> t;
    const std::optional<ImageHeader> header =
        readImageHeader(reinterpret_cast<const unsigned char*>(data.bytes.data()), data.bytes.size());
    const bool fits = header && header->width > 0 && header->height > 0 && header->width <= uint32_t(kMaxSide) &&
                      header->height <= uint32_t(kMaxSide) && header->pixels() <= maxPixels;
    if (deferred && fits) {
        t = RefPtr<Texture>(new Texture(int(header->width), int(header->height), fullPath));
        t->m_decoding = std::make_shared<Decoding>();
        t->m_decoding->bytes = std::move(data.bytes);
        t->m_decoding->verify = verifyChecksums;
        t->m_opaque = statesOpaquePixels(t->m_decoding->bytes.data(), t->m_decoding->bytes.size());
        ++g_pendingTextures;
    } else {
        t = fromLoad(loadImageMemory(data.bytes.data(), data.bytes.size(), maxPixels, verifyChecksums), name);
        if (!t) return nullptr;
    }
    t->m_name = name;
    t->m_path = fullPath;
    t->m_reloadPath = fullPath;
    t->m_reloadVerifies = verifyChecksums;
    t->m_reloadMaxPixels = maxPixels;
    return t;
}

RefPtr<Texture> Texture::createFromFile(const std::string& name, uint64_t maxPixels) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        Log::warning("engine", "Texture: image \"%s\" not found", name.c_str());
        return nullptr;
    }
    // With the macro at 0 every file has its checksums verified; with 1, own assets skip them. The
    // pixels are decoded before this returns.
    return loadFile(name, path, false, !(SLS_SKIP_OWN_ASSET_CHECKSUMS && isOwnAsset(path)), nullptr, maxPixels);
}

RefPtr<Texture> Texture::createFromMemory(const void* data, size_t size, const std::string& what,
                                          uint64_t maxPixels) {
    if (!data || size == 0 || size > kMaxImageFileBytes) {
        Log::warning("engine", "Texture: image \"%s\" is empty or too large", what.c_str());
        return nullptr;
    }
    return fromLoad(loadImageMemory(data, size, maxPixels, true), what);
}

RefPtr<Texture> Texture::createFromSurface(SDL_Surface* surface, const std::string& what) {
    if (!surface) return nullptr;
    if (surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide) {
        Log::warning("engine", "Texture: image \"%s\" of %d x %d px refused", what.c_str(), surface->w, surface->h);
        // Ownership was taken on entry, so a refusal must free the surface too.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // The original is freed whether or not the conversion worked, so the error return leaks
        // nothing.
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::error("engine", "Texture: cannot convert \"%s\" (%s)", what.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    return RefPtr<Texture>(new Texture(surface, what));
}

// ---- the texture

Texture::Texture(SDL_Surface* surface, std::string path)
    : m_surface(surface), m_width(surface->w), m_height(surface->h), m_path(std::move(path)) {}

// For deferred loading: the size comes from the header, and m_surface stays null until
// finishDecoding.
Texture::Texture(int width, int height, std::string path) : m_width(width), m_height(height), m_path(std::move(path)) {}

void Texture::startDecoding() {
    if (m_decoding && m_decoding->markStarted()) decodePool().post([job = m_decoding] { job->run(); });
}

void Texture::decodeUnlessClaimed() {
    if (m_decoding) m_decoding->run();
}

bool Texture::hasUnstartedDecodes() { return g_unstartedDecodes.load(std::memory_order_relaxed) > 0; }

bool Texture::hasPendingDecodes() { return g_pendingTextures.load(std::memory_order_relaxed) > 0; }

bool Texture::isDecodedWell() const {
    if (m_failed) return false;
    return !m_decoding || m_decoding->doneWell(m_width, m_height);
}

void Texture::waitForDecoding() const {
    if (m_decoding) {
        // The job stays in m_decoding, so a later finishDecoding takes the result without waiting.
        m_decoding->run();  // decodes here when no worker has started it
        m_decoding->waitUntilDone();
    }
}

bool Texture::finishDecoding() {
    if (m_decoding) {
        DecodedImage decoded = std::exchange(m_decoding, nullptr)->take();
        --g_pendingTextures;
        if (decoded.surface && (decoded.surface->w != m_width || decoded.surface->h != m_height)) {
            SDL_FreeSurface(decoded.surface);
            decoded = DecodedImage{nullptr, "its size is not the one its header states"};
        }
        if (!decoded.surface) {
            m_failed = true;
            Log::warning("engine", "Texture: cannot decode \"%s\" (%s)", m_name.c_str(), decoded.error.c_str());
            return false;
        }
        m_surface = decoded.surface;
        m_opaque = decoded.opaque;
    }
    return m_surface != nullptr;
}

Texture::~Texture() {
    if (m_decoding) {
        m_decoding->cancel();
        --g_pendingTextures;
    }
    dropSdlTexture();
    if (m_surface) SDL_FreeSurface(m_surface);
}

void Texture::dropSdlTexture() {
    // SDL destroys a renderer's textures along with it, so destroying one after its renderer has
    // gone would free it twice. The serial tells whether the renderer still exists.
    if (m_sdlTexture && RendererRegistry::isAlive(m_sdlTextureSerial)) SDL_DestroyTexture(m_sdlTexture);
    m_sdlTexture = nullptr;
    m_sdlTextureSerial = 0;
}

// Another renderer than the one that holds the pixels: the file is decoded once more.
bool Texture::decodeFileAgain() {
    FileData data = FileUtils::readWholeFile(m_reloadPath, kMaxImageFileBytes);
    ImageLoad load = data ? loadImageMemory(data.bytes.data(), data.bytes.size(), m_reloadMaxPixels, m_reloadVerifies)
                          : ImageLoad{};
    if (!load.ok() || load.surface->w != m_width || load.surface->h != m_height) {
        Log::error("engine", "Texture: cannot upload \"%s\" (the file can no longer be decoded)", m_path.c_str());
        return false;
    }
    m_surface = load.release();
    return true;
}

const SDL_Surface* Texture::pixelsToDraw() {
    if (m_failed) return nullptr;
    if (m_decoding && !finishDecoding()) return nullptr;
    if (!m_surface && !decodeFileAgain()) return nullptr;
    return m_surface;
}

SDL_Texture* Texture::sdlTextureFor(SDL_Renderer* renderer, uint64_t rendererSerial) {
    if (m_sdlTexture && m_sdlTextureSerial == rendererSerial) return m_sdlTexture;
    if (m_failed) return nullptr;
    dropSdlTexture();
    if (m_decoding && !finishDecoding()) return nullptr;
    if (!m_surface && !decodeFileAgain()) return nullptr;
    m_sdlTexture = SDL_CreateTextureFromSurface(renderer, m_surface);
    if (!m_sdlTexture) {
        Log::error("engine", "Texture: cannot upload \"%s\" (%s)", m_path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(m_sdlTexture, SDL_BLENDMODE_BLEND);
    // Smooth sampling: turned and scaled art would otherwise get stair-stepped outlines.
    SDL_SetTextureScaleMode(m_sdlTexture, SDL_ScaleModeLinear);
    m_sdlTextureSerial = rendererSerial;
    // The SDL texture holds the pixels now; a file's can be decoded again if ever needed.
    if (!m_reloadPath.empty()) {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
    }
    return m_sdlTexture;
}

}  // namespace engine
