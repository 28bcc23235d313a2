// Renderer: back-end set-up, the tree visit, command recording and the flush.
// Sections: creation and frame size · director hook and captures · visit · recording · flush ·
// drawing into the headless frame.
#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"
#include "engine/base/worker_pool.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/node/node.h"
#include "engine/render/affine_blitter.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer_registry.h"
#include "engine/render/texture_cache.h"

namespace engine {

struct Renderer::Command {
    enum class Kind { Copy, Geometry };
    Kind kind = Kind::Copy;
    float globalZ = 0.0f;
    Texture* texture = nullptr;  // null: untextured geometry; its SDL texture is made at the flush
    BlendMode blend = BlendMode::Normal;
    // Copy
    SDL_Rect src{};
    SDL_FRect dst{};
    Color4B color;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    double angle = 0.0;  // degrees, clockwise on screen
    // Geometry: a run of whole quads in m_vertices
    size_t firstVertex = 0;
    size_t vertexCount = 0;
};

namespace {
// Nodes accept any finite scale; a quad a million pixels off the frame is bad input, not a drawing.
constexpr float kFarOff = 1.0e6f;
bool farOff(const AffineTransform& t, const Rect& r) {
    const Vec2 corners[4] = {t.apply(r.origin), t.apply({r.maxX(), r.minY()}), t.apply({r.minX(), r.maxY()}),
                             t.apply({r.maxX(), r.maxY()})};
    for (const Vec2& c : corners)
        if (!(std::fabs(c.x) < kFarOff && std::fabs(c.y) < kFarOff)) return true;
    return false;
}

// How far outside the frame a quad's box may reach and still be drawn: a pixel, for rounding.
constexpr float kCullMargin = 1.0f;

// Textures under an opaque cover uploaded per frame: a screen's fifty-odd images are all up within
// a covered second (a loading screen shows for longer), at well under a frame's time each frame.
// Also the uploads of a headless frame that draws nothing (see startShownDecodes).
constexpr int kHiddenUploadsPerFrame = 4;

// Whether the quad `r` through `t` can colour any pixel of a frame of w × h pixels: its corners are
// finite and near, and their box meets the frame. Art parked beyond the screen's edges (as the
// activities park it) costs nothing then, not even an upload.
bool reachesFrame(const AffineTransform& t, const Rect& r, float w, float h) {
    const Vec2 corners[4] = {t.apply(r.origin), t.apply({r.maxX(), r.minY()}), t.apply({r.minX(), r.maxY()}),
                             t.apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        if (!(std::fabs(c.x) < kFarOff && std::fabs(c.y) < kFarOff)) return false;
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    return maxX >= -kCullMargin && minX <= w + kCullMargin && maxY >= -kCullMargin && minY <= h + kCullMargin;
}

// Whether an accelerated renderer can be a GPU's. On Linux hardware GL needs a GPU's device node (a
// DRM render node or card, or NVIDIA's control device); without one (a virtual X server, most
// virtual machines) the only GL is a software rasterizer, which maps some 80 MB of driver and
// compiler into the process and allocates 25 MB more for no faster 2D than SDL's software
// renderer. A renderer named through SDL's own hint (SDL_RENDER_DRIVER) is left to SDL.
bool hasGpuForGl() {
#ifdef __linux__
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return true;
#endif
}

SDL_BlendMode sdlBlend(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }
}  // namespace

// ---- creation and frame size

Renderer::Renderer(Backend backend) : m_backend(backend), m_serial(RendererRegistry::add()) {}

Renderer::~Renderer() {
    detach();
    RendererRegistry::remove(m_serial);  // SDL frees this renderer's textures below
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_target) SDL_FreeSurface(m_target);
    if (m_windowCopy) SDL_FreeSurface(m_windowCopy);
    if (m_window) SDL_DestroyWindow(m_window);
}

std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer(Backend::Headless));
    if (!r->initHeadless(width, height)) return nullptr;
    return r;
}

static_assert(Renderer::kWindowCentered == static_cast<int>(SDL_WINDOWPOS_CENTERED), "the header names SDL's value");

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, int width, int height, int x, int y) {
    std::unique_ptr<Renderer> r(new Renderer(Backend::Window));
    if (!r->initWindow(title, width, height, x, y)) return nullptr;
    return r;
}

bool Renderer::initHeadless(int width, int height) {
    if (width <= 0 || height <= 0 || width > Texture::kMaxSide || height > Texture::kMaxSide) {
        Log::warning("engine", "Renderer: frame of %d x %d px refused", width, height);
        return false;
    }
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_target) SDL_FreeSurface(m_target);
    m_renderer = nullptr;
    // Textures made for the old renderer are SDL's to free now; a new serial makes them re-upload.
    RendererRegistry::remove(m_serial);
    m_serial = RendererRegistry::add();
    m_target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_target) m_renderer = SDL_CreateSoftwareRenderer(m_target);
    if (!m_renderer) {
        Log::error("engine", "Renderer: cannot make a headless frame (%s)", SDL_GetError());
        return false;
    }
    m_frameWidth = width;
    m_frameHeight = height;
    return true;
}

bool Renderer::initWindow(const std::string& title, int width, int height, int x, int y) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error("engine", "Renderer: no video (%s)", SDL_GetError());
        return false;
    }
    m_window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        Log::error("engine", "Renderer: cannot open a window (%s)", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!hasGpuForGl()) {
        // The window's own surface (shared memory under X11), not a texture of yet another renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        Log::error("engine", "Renderer: no renderer for the window (%s)", SDL_GetError());
        return false;
    }
    fitWindowFrame();
    return true;
}

void Renderer::fitWindowFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised: the frame stays as it was
    const Rect fit = View::letterbox(Size(float(w), float(h)), Director::getInstance().getView().getDesignResolutionSize());
    m_frameRect = {int(fit.minX()), int(fit.minY()), int(fit.size.width), int(fit.size.height)};
    m_frameWidth = m_frameRect.w;
    m_frameHeight = m_frameRect.h;
    // SDL resets the viewport when the window's size changes; set again at every fit.
    const SDL_Rect viewport{m_frameRect.x, m_frameRect.y, m_frameRect.w, m_frameRect.h};
    SDL_RenderSetViewport(m_renderer, &viewport);
}

bool Renderer::windowToDesign(Vec2 windowPoint, Vec2& designPoint) {
    syncFrameSize();
    // A window on a high-density screen has more drawable pixels than the points events give.
    int windowW = 0, windowH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    const float sx = windowW > 0 ? float(outW) / float(windowW) : 1.0f;
    const float sy = windowH > 0 ? float(outH) / float(windowH) : 1.0f;
    const float fx = windowPoint.x * sx - float(m_frameRect.x), fy = windowPoint.y * sy - float(m_frameRect.y);
    const float w = float(m_frameWidth), h = float(m_frameHeight);
    const bool inside = fx >= 0.0f && fy >= 0.0f && fx < w && fy < h;
    designPoint = Director::getInstance().getView().frameToDesign({std::clamp(fx, 0.0f, w), std::clamp(fy, 0.0f, h)});
    return inside;
}

// The view's frame follows the window (resizes); a headless frame follows the view.
void Renderer::syncFrameSize() {
    View& view = Director::getInstance().getView();
    if (m_backend == Backend::Window) {
        fitWindowFrame();
        const Size frame{float(m_frameWidth), float(m_frameHeight)};
        if (m_frameWidth > 0 && m_frameHeight > 0 && view.getFrameSize() != frame) view.setFrameSize(frame.width, frame.height);
        return;
    }
    const int w = int(std::lround(view.getFrameSize().width));
    const int h = int(std::lround(view.getFrameSize().height));
    if ((w != m_frameWidth || h != m_frameHeight) && !initHeadless(w, h)) {
        Log::error("engine", "Renderer: keeping the %d x %d frame", m_frameWidth, m_frameHeight);
        if (!m_renderer) initHeadless(m_frameWidth, m_frameHeight);
    }
}

// ---- director hook and captures

namespace {
Renderer* g_attached = nullptr;
Renderer::CaptureObserver g_captureObserver;
}  // namespace

Renderer* Renderer::getAttached() { return g_attached; }

ScreenCapture* ScreenCapture::attached() { return g_attached; }
void Renderer::setCaptureObserver(CaptureObserver observer) { g_captureObserver = std::move(observer); }

void Renderer::attach(Director& director) {
    m_director = &director;
    g_attached = this;
    director.getView().setFrameSize(float(m_frameWidth), float(m_frameHeight));
    director.setDrawHook([this] { onDirectorDraw(); });
}

void Renderer::detach() {
    if (g_attached == this) g_attached = nullptr;
    if (m_director) m_director->setDrawHook(nullptr);
    m_director = nullptr;
}

void Renderer::onDirectorDraw() {
    if (m_backend == Backend::Window) {
        renderFrame();
        return;
    }
    if (m_captures.empty()) {
        // Undrawn frames still start the decodes of what they show, as a drawn frame would: a
        // later capture then finds them done.
        if (Texture::hasPendingDecodes()) startShownDecodes();
        return;
    }
    renderFrame();
}

// A capture is the game's own picture: it reads the frame before the platform's views are drawn
// over it.
void Renderer::renderFrame() {
    drawGame();
    if (!m_captures.empty()) finishCaptures();
    drawPlatformViews();
    if (m_backend == Backend::Window) SDL_RenderPresent(m_renderer);
}

void Renderer::captureScreen(CaptureCallback done, const std::string& fileName) {
    std::string path = FileUtils::isAbsolutePath(fileName) ? fileName
                                                           : FileUtils::getInstance().getWritablePath() + fileName;
    m_captures.push_back({std::move(done), std::move(path)});
}

namespace {
// One capture being written: the frame's pixels (a copy, owned), encoded and written by the capture
// thread, reported by the main thread when due.
struct CaptureJob {
    std::string path;
    SDL_Surface* frame = nullptr;  // owned; freed once written
    int width = 0;
    int height = 0;
    std::mutex mutex;
    std::condition_variable doneSignal;
    bool done = false;
    PngWriteResult result;

    ~CaptureJob() {
        if (frame) SDL_FreeSurface(frame);
    }
    void write() {
        PngWriteResult written = writePngFile(path, frame->pixels, frame->w, frame->h, size_t(frame->pitch));
        SDL_FreeSurface(std::exchange(frame, nullptr));
        {
            std::lock_guard<std::mutex> lock(mutex);
            result = std::move(written);
            done = true;
        }
        doneSignal.notify_all();
    }
    const PngWriteResult& waitUntilWritten() {
        std::unique_lock<std::mutex> lock(mutex);
        doneSignal.wait(lock, [this] { return done; });
        return result;
    }
};

// Captures are encoded on a thread of their own, so that neither the frame nor the decodes of a
// new screen wait behind them; in posting order, so two captures of one file land in order.
WorkerPool& capturePool() {
    static WorkerPool pool(1);
    return pool;
}

// The main thread's end of a capture, at the start of the frame Renderer::kCaptureReportFrames
// after the captured one: waits for the file if it is not written yet (a capture reports at the
// same frame of a run whatever the machine's speed), then tells the cache, the observer and the
// caller.
void reportCapture(std::shared_ptr<CaptureJob> job, Renderer::CaptureCallback done, int framesLeft) {
    MainThreadQueue::instance().post([job = std::move(job), done = std::move(done), framesLeft]() mutable {
        if (framesLeft > 1) {
            reportCapture(std::move(job), std::move(done), framesLeft - 1);  // runs at the next drain
            return;
        }
        const PngWriteResult& result = job->waitUntilWritten();
        if (!result.ok)
            Log::error("engine", "Renderer: cannot write capture \"%s\" (%s)", job->path.c_str(), result.error.c_str());
        TextureCache& cache = TextureCache::getInstance();
        cache.removeTextureForKey(job->path);  // the file has new pixels
        if (result.ok) cache.noteOwnCapture(job->path, job->width, job->height);
        if (g_captureObserver) g_captureObserver(job->path, result.ok);
        if (done) done(result.ok, job->path);
    });
}
}  // namespace

// Called right after drawScene: the frame in the back buffer is the one captured. Its pixels are
// copied here; encoding and writing happen off the main thread.
void Renderer::finishCaptures() {
    std::vector<PendingCapture> captures = std::move(m_captures);
    m_captures.clear();
    SDL_Surface* frame = readBack();
    for (auto& capture : captures) {
        auto job = std::make_shared<CaptureJob>();
        job->path = capture.path;
        if (frame) {
            job->width = frame->w;
            job->height = frame->h;
            job->frame = SDL_DuplicateSurface(frame);
        }
        if (job->frame) {
            capturePool().post([job] { job->write(); });
        } else {
            job->result.error = frame ? "out of memory" : "the frame could not be read";
            job->done = true;
        }
        reportCapture(std::move(job), std::move(capture.done), kCaptureReportFrames);
    }
    if (frame && frame != m_target) SDL_FreeSurface(frame);
}

bool Renderer::saveFrameToFile(const std::string& fullPath) {
    drawScene();
    SDL_Surface* frame = readBack();
    bool ok = frame && writePng(frame, fullPath);
    if (frame && frame != m_target) SDL_FreeSurface(frame);
    if (m_backend == Backend::Window) SDL_RenderPresent(m_renderer);
    TextureCache::getInstance().removeTextureForKey(fullPath);
    if (ok && frame) TextureCache::getInstance().noteOwnCapture(fullPath, m_frameWidth, m_frameHeight);
    return ok;
}

// The frame's pixels: the headless surface itself, or a copy read back from the window.
SDL_Surface* Renderer::readBack() {
    SDL_RenderFlush(m_renderer);
    if (m_target) return m_target;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, m_frameWidth, m_frameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (copy && SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) != 0) {
        Log::error("engine", "Renderer: cannot read the frame back (%s)", SDL_GetError());
        SDL_FreeSurface(copy);
        return nullptr;
    }
    return copy;
}

// Whole or absent (see PngWriter).
bool Renderer::writePng(SDL_Surface* frame, const std::string& path) {
    const PngWriteResult result = writePngFile(path, frame->pixels, frame->w, frame->h, size_t(frame->pitch));
    if (!result.ok) Log::error("engine", "Renderer: cannot write capture \"%s\" (%s)", path.c_str(), result.error.c_str());
    return result.ok;
}

Color4B Renderer::readPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= m_frameWidth || y >= m_frameHeight) return {0, 0, 0, 0};
    uint32_t pixel = 0;
    if (m_target) {
        SDL_RenderFlush(m_renderer);
        pixel = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_target->pixels) +
                                                   size_t(y) * size_t(m_target->pitch) + size_t(x) * 4u);
    } else {
        // A window's back buffer is undefined after a present: draw the frame again and keep a copy
        // until the next frame.
        if (!m_windowCopy) {
            drawScene();
            m_windowCopy = readBack();
        }
        if (!m_windowCopy) return {0, 0, 0, 0};
        pixel = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_windowCopy->pixels) +
                                                   size_t(y) * size_t(m_windowCopy->pitch) + size_t(x) * 4u);
    }
    return {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), uint8_t(pixel >> 24)};
}

// ---- visit

AffineTransform Renderer::designToFrame() const {
    const View& view = Director::getInstance().getView();
    const Rect viewport = view.getViewport();
    AffineTransform root;
    root.a = view.getScaleX();
    root.d = view.getScaleY();
    root.tx = viewport.minX();
    root.ty = viewport.minY();
    return root;
}

void Renderer::drawScene() {
    drawGame();
    drawPlatformViews();
}

void Renderer::drawGame() {
    if (m_windowCopy) SDL_FreeSurface(m_windowCopy);
    m_windowCopy = nullptr;
    syncFrameSize();
    ++m_framesDrawn;
    m_commands.clear();
    m_vertices.clear();
    Director& director = Director::getInstance();
    const AffineTransform root = designToFrame();
    if (Scene* scene = director.getSceneOnScreen()) visit(scene, root, 255, Color3B::white());
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    flush();
    drawFadeOverlay();
    SDL_RenderFlush(m_renderer);
}

void Renderer::drawPlatformViews() {
    if (!m_overlay) return;
    // The platform's own views (the desktop Java part's banner and advertisement, the grown-up
    // gate) sit over everything the game draws, fade included.
    m_commands.clear();
    m_vertices.clear();
    visit(m_overlay.get(), designToFrame(), 255, Color3B::white());
    flush();
    SDL_RenderFlush(m_renderer);
}

namespace {
// A node's place, opacity and colour in the frame, and what its children inherit of them: the same
// for a drawn frame (visit) and the walk for decodes (walkShown).
struct NodeContext {
    DrawContext draw;
    uint8_t childOpacity;
    Color3B childColor;
};

NodeContext nodeContext(Node* node, const AffineTransform& parentToFrame, uint8_t parentOpacity, Color3B parentColor) {
    NodeContext result;
    DrawContext& context = result.draw;
    context.toFrame = parentToFrame.concat(node->getNodeToParentTransform());
    context.opacity = uint8_t(unsigned(node->getOpacity()) * parentOpacity / 255u);
    const Color3B& own = node->getColor();
    context.color = {uint8_t(unsigned(own.r) * parentColor.r / 255u), uint8_t(unsigned(own.g) * parentColor.g / 255u),
                     uint8_t(unsigned(own.b) * parentColor.b / 255u)};
    result.childOpacity = node->isCascadeOpacityEnabled() ? context.opacity : 255;
    result.childColor = node->isCascadeColorEnabled() ? context.color : Color3B::white();
    return result;
}
}  // namespace

void Renderer::visit(Node* node, const AffineTransform& parentToFrame, uint8_t parentOpacity, Color3B parentColor) {
    if (!node->isVisible()) return;
    const NodeContext own = nodeContext(node, parentToFrame, parentOpacity, parentColor);
    const DrawContext& context = own.draw;

    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i].get(), context.toFrame, own.childOpacity, own.childColor);
    m_currentGlobalZ = node->getGlobalZOrder();
    node->draw(*this, context);
    for (; i < children.size(); ++i) visit(children[i].get(), context.toFrame, own.childOpacity, own.childColor);
}

// What a frame would draw, without drawing it: the same nodes' draw() calls, whose textures are
// handed to the decode workers instead of recorded (children in their present order: only what is
// shown matters here, not the order it is drawn in, and the tree is left as it is). A few of those
// already decoded are uploaded, so that the first frame drawn (a capture's) does not make every
// texture of the screen at once.
void Renderer::startShownDecodes() {
    Scene* scene = Director::getInstance().getSceneOnScreen();
    if (!scene) return;
    m_walkUploadsLeft = kHiddenUploadsPerFrame;
    m_walkingForDecodes = true;
    walkShown(scene, designToFrame(), 255, Color3B::white());
    m_walkingForDecodes = false;
    // Top-most first, as a drawn frame hands them out (see flush): in the global z order a frame
    // draws in (within one z, the tree's order is near enough for a queue).
    std::stable_sort(m_walkTextures.begin(), m_walkTextures.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (size_t i = m_walkTextures.size(); i-- > 0;) m_walkTextures[i].first->startDecoding();
    m_walkTextures.clear();
}

void Renderer::walkShown(Node* node, const AffineTransform& parentToFrame, uint8_t parentOpacity, Color3B parentColor) {
    if (!node->isVisible()) return;
    const NodeContext own = nodeContext(node, parentToFrame, parentOpacity, parentColor);
    const DrawContext& context = own.draw;
    m_currentGlobalZ = node->getGlobalZOrder();
    node->draw(*this, context);
    for (const auto& child : node->getChildren()) walkShown(child.get(), context.toFrame, own.childOpacity, own.childColor);
}

// Only pixels that are decoded well: the walk never waits, and logs nothing a draw would log first.
void Renderer::startOrUpload(Texture* texture) {
    m_walkTextures.emplace_back(texture, m_currentGlobalZ);
    if (m_walkUploadsLeft > 0 && !isUploaded(texture) && texture->isDecodedWell()) {
        upload(texture);
        --m_walkUploadsLeft;
    }
}

// The headless frame draws a texture's own pixels (see drawIntoFrame): its "upload" takes them
// from the decode; a window's makes the SDL texture.
bool Renderer::isUploaded(Texture* texture) const {
    return m_target ? texture->holdsPixels() : texture->hasSdlTextureFor(m_serial);
}

bool Renderer::upload(Texture* texture) {
    return m_target ? texture->pixelsToDraw() != nullptr : texture->sdlTextureFor(m_renderer, m_serial) != nullptr;
}

// ---- recording

SDL_FPoint Renderer::toSdl(const AffineTransform& t, Vec2 p) const {
    const Vec2 q = t.apply(p);
    return {q.x, float(m_frameHeight) - q.y};
}

Renderer::Command& Renderer::geometryCommand(Texture* texture, BlendMode blend, size_t vertices) {
    if (!m_commands.empty()) {
        Command& last = m_commands.back();
        if (last.kind == Command::Kind::Geometry && last.texture == texture && last.blend == blend &&
            last.globalZ == m_currentGlobalZ && last.firstVertex + last.vertexCount == m_vertices.size()) {
            last.vertexCount += vertices;
            return last;
        }
    }
    Command& c = m_commands.emplace_back();
    c.kind = Command::Kind::Geometry;
    c.globalZ = m_currentGlobalZ;
    c.texture = texture;
    c.blend = blend;
    c.firstVertex = m_vertices.size();
    c.vertexCount = vertices;
    return c;
}

// A copy of `src` (texture pixels) in the current global z; the caller sets where it goes.
Renderer::Command& Renderer::copyCommand(Texture* texture, BlendMode blend, const Rect& src, Color4B color) {
    Command& c = m_commands.emplace_back();
    c.kind = Command::Kind::Copy;
    c.globalZ = m_currentGlobalZ;
    c.texture = texture;
    c.blend = blend;
    c.src = {int(std::lround(src.minX())), int(std::lround(src.minY())), int(std::lround(src.size.width)),
             int(std::lround(src.size.height))};
    c.color = color;
    return c;
}

void Renderer::drawTexture(Texture* texture, const Rect& src, bool srcRotated, const Rect& dst,
                           const AffineTransform& t, Color4B color, BlendMode blend, bool flipX, bool flipY) {
    if (!texture || texture->hasFailed() || color.a == 0 ||
        !reachesFrame(t, dst, float(m_frameWidth), float(m_frameHeight)))
        return;
    if (m_walkingForDecodes) {
        startOrUpload(texture);
        return;
    }
    Texture* sdl = texture;
    // Axis-aligned and unrotated in the sheet: one copy, which SDL does fastest.
    if (t.b == 0.0f && t.c == 0.0f && !srcRotated && t.a != 0.0f && t.d != 0.0f) {
        const SDL_FPoint p0 = toSdl(t, dst.origin);
        const SDL_FPoint p1 = toSdl(t, {dst.maxX(), dst.maxY()});
        Command& c = copyCommand(sdl, blend, src, color);
        c.dst = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        int flip = SDL_FLIP_NONE;
        if (flipX != (t.a < 0.0f)) flip |= SDL_FLIP_HORIZONTAL;
        if (flipY != (t.d < 0.0f)) flip |= SDL_FLIP_VERTICAL;
        c.flip = SDL_RendererFlip(flip);
        return;
    }
    // Turned and evenly scaled (no skew, no mirror): one rotated copy, which SDL does faster than
    // triangles. A frame stretched unevenly makes turned sprites skewed: those go to triangles.
    const float scale = std::sqrt(t.a * t.a + t.b * t.b);
    if (!srcRotated && scale > 0.0f && std::fabs(t.a - t.d) <= 1e-4f * scale && std::fabs(t.b + t.c) <= 1e-4f * scale) {
        const Vec2 centre = t.apply({dst.midX(), dst.midY()});
        const float w = dst.size.width * scale, h = dst.size.height * scale;
        Command& c = copyCommand(sdl, blend, src, color);
        c.dst = {centre.x - w * 0.5f, float(m_frameHeight) - centre.y - h * 0.5f, w, h};
        c.angle = double(std::atan2(-t.b, t.a)) * 180.0 / 3.14159265358979323846;
        c.flip = SDL_RendererFlip((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
        return;
    }
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    // Texture point of the logical corner (u right, v down, each 0 or 1).
    auto uv = [&](float u, float v) -> SDL_FPoint {
        if (flipX) u = 1.0f - u;
        if (flipY) v = 1.0f - v;
        float x, y;
        if (srcRotated) {  // stored turned 90° clockwise: h × w texture pixels
            x = src.minX() + (1.0f - v) * src.size.height;
            y = src.minY() + u * src.size.width;
        } else {
            x = src.minX() + u * src.size.width;
            y = src.minY() + v * src.size.height;
        }
        return {x / tw, y / th};
    };
    const SDL_Color col{color.r, color.g, color.b, color.a};
    geometryCommand(sdl, blend, 4);
    m_vertices.push_back({toSdl(t, dst.origin), col, uv(0.0f, 1.0f)});
    m_vertices.push_back({toSdl(t, {dst.maxX(), dst.minY()}), col, uv(1.0f, 1.0f)});
    m_vertices.push_back({toSdl(t, {dst.minX(), dst.maxY()}), col, uv(0.0f, 0.0f)});
    m_vertices.push_back({toSdl(t, {dst.maxX(), dst.maxY()}), col, uv(1.0f, 0.0f)});
    // SDL's software renderer turns two triangles that form an axis-aligned rectangle into a plain
    // copy, which cannot turn a sheet frame upright: a sub-pixel nudge keeps them triangles.
    if (srcRotated) m_vertices.back().position.x += 1.0f / 1024.0f;
}

void Renderer::drawSolidRect(const Rect& dst, const AffineTransform& t, Color4B color) {
    if (m_walkingForDecodes || color.a == 0 || !reachesFrame(t, dst, float(m_frameWidth), float(m_frameHeight))) return;
    const SDL_Color col{color.r, color.g, color.b, color.a};
    geometryCommand(nullptr, BlendMode::Normal, 4);
    m_vertices.push_back({toSdl(t, dst.origin), col, {0.0f, 0.0f}});
    m_vertices.push_back({toSdl(t, {dst.maxX(), dst.minY()}), col, {0.0f, 0.0f}});
    m_vertices.push_back({toSdl(t, {dst.minX(), dst.maxY()}), col, {0.0f, 0.0f}});
    m_vertices.push_back({toSdl(t, {dst.maxX(), dst.maxY()}), col, {0.0f, 0.0f}});
}

void Renderer::drawQuads(Texture* texture, BlendMode blend, const AffineTransform& t, const ColoredQuad* quads,
                         size_t count) {
    if (count == 0) return;
    if (texture && texture->hasFailed()) return;
    if (m_walkingForDecodes) {
        if (texture) startOrUpload(texture);
        return;
    }
    Texture* sdl = texture;
    static constexpr SDL_FPoint kUv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    for (size_t q = 0; q < count; ++q) {
        const Vec2* c = quads[q].corners;
        // A turned quad's box is that of its two diagonals' boxes together.
        const float w = float(m_frameWidth), h = float(m_frameHeight);
        const Rect a{c[0], Size{c[3].x - c[0].x, c[3].y - c[0].y}}, b{c[1], Size{c[2].x - c[1].x, c[2].y - c[1].y}};
        if (farOff(t, a) || farOff(t, b) || (!reachesFrame(t, a, w, h) && !reachesFrame(t, b, w, h))) continue;
        geometryCommand(sdl, blend, 4);
        const SDL_Color col{quads[q].color.r, quads[q].color.g, quads[q].color.b, quads[q].color.a};
        for (int k = 0; k < 4; ++k) m_vertices.push_back({toSdl(t, c[k]), col, kUv[k]});
    }
}

// ---- flush

// The last command that paints every pixel of the frame opaquely: nothing before it can show, so
// nothing before it is drawn, nor its texture waited for or uploaded (a loading screen over a new
// scene is drawn without the scene's images). Only a plain, unturned copy at full alpha of a
// texture known to be opaque qualifies: it overwrites each pixel exactly, whatever lay under it.
size_t Renderer::firstVisibleCommand() {
    const float w = float(m_frameWidth), h = float(m_frameHeight);
    for (size_t i = m_commands.size(); i-- > 0;) {
        const Command& c = m_commands[i];
        if (c.kind != Command::Kind::Copy || c.angle != 0.0 || c.blend != BlendMode::Normal || c.color.a != 255 ||
            c.dst.x > 0.0f || c.dst.y > 0.0f || c.dst.x + c.dst.w < w || c.dst.y + c.dst.h < h)
            continue;
        // Opaque by its file's header: it covers the frame before its pixels are there, so the
        // frame need not wait for them to know what it draws.
        if (c.texture->isOpaque() && !c.texture->hasFailed()) return i;
        // Drawn in any case, so making its SDL texture here costs nothing extra.
        if (upload(c.texture) && c.texture->isOpaque()) return i;
    }
    return 0;
}

void Renderer::flush() {
    m_lastCommandCount = m_commands.size();
    const bool mixedZ = std::any_of(m_commands.begin(), m_commands.end(),
                                    [&](const Command& c) { return c.globalZ != m_commands.front().globalZ; });
    if (mixedZ)
        std::stable_sort(m_commands.begin(), m_commands.end(),
                         [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    size_t maxVertices = 0;
    for (const Command& c : m_commands) maxVertices = std::max(maxVertices, c.vertexCount);
    // 0,1,2 and 2,1,3 for each quad: bottom-left, bottom-right, top-left, top-right.
    for (size_t q = m_indices.size() / 6; q < maxVertices / 4; ++q) {
        const int b = int(q * 4);
        m_indices.insert(m_indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    // Every texture of the frame decodes at once on the workers, those that are waited for below
    // and those under a cover alike, before the first wait: from the top-most down, so that what
    // shows comes before what a cover may hide.
    const auto decodesStart = std::chrono::steady_clock::now();
    for (size_t i = m_commands.size(); i-- > 0;)
        if (m_commands[i].texture) m_commands[i].texture->startDecoding();
    size_t first = firstVisibleCommand();
    // The main thread decodes too, what is drawn from the bottom-most up while the workers take
    // them from the top, so the frame waits for its decodes shared out, not one by one; then for
    // the workers' last (the draws below take the pixels without waiting).
    for (size_t i = first; i < m_commands.size(); ++i)
        if (m_commands[i].texture) m_commands[i].texture->decodeUnlessClaimed();
    for (size_t i = first; i < m_commands.size(); ++i)
        if (m_commands[i].texture) m_commands[i].texture->waitForDecoding();
    m_lastDecodeWaitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - decodesStart).count();
    // A cover known opaque by its header whose pixels could not be had draws nothing: what lies
    // under it is drawn then (its failure is logged once, below).
    if (first > 0 && !upload(m_commands[first].texture)) first = firstVisibleCommand();
    int uploads = 0;
    if (m_target) SDL_RenderFlush(m_renderer);  // the clear, before the frame's pixels are written here
    for (size_t i = first; i < m_commands.size(); ++i) {
        const Command& c = m_commands[i];
        if (c.texture && !isUploaded(c.texture)) ++uploads;
        if (m_target) {
            drawIntoFrame(c);
            continue;
        }
        SDL_Texture* texture = c.texture ? c.texture->sdlTextureFor(m_renderer, m_serial) : nullptr;
        if (c.texture && !texture) continue;
        if (c.kind == Command::Kind::Copy) {
            SDL_SetTextureBlendMode(texture, sdlBlend(c.blend));
            SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(texture, c.color.a);
            if (c.flip == SDL_FLIP_NONE && c.angle == 0.0)
                SDL_RenderCopyF(m_renderer, texture, &c.src, &c.dst);
            else
                SDL_RenderCopyExF(m_renderer, texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
            continue;
        }
        if (texture) {
            SDL_SetTextureBlendMode(texture, sdlBlend(c.blend));
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        } else {
            SDL_SetRenderDrawBlendMode(m_renderer, sdlBlend(c.blend));
        }
        SDL_RenderGeometry(m_renderer, texture, m_vertices.data() + c.firstVertex, int(c.vertexCount),
                           m_indices.data(), int(c.vertexCount / 4 * 6));
    }
    uploadHidden(first, kHiddenUploadsPerFrame - uploads);
}

// What lies under an opaque cover is not needed now, but is once the cover goes (a loading screen
// over a new scene): a few of its textures whose pixels are ready are uploaded in each covered
// frame (fewer when the frame made uploads of its own, none in a screen's first), so the frame that reveals the scene does not upload them all at once. Only pixels that are
// decoded well: nothing waits, and no failure is logged before the first draw that would log it.
void Renderer::uploadHidden(size_t first, int budget) {
    for (size_t i = 0; i < first && budget > 0; ++i) {
        Texture* texture = m_commands[i].texture;
        if (!texture || isUploaded(texture) || !texture->isDecodedWell()) continue;
        upload(texture);
        --budget;
    }
}

void Renderer::drawFadeOverlay() {
    const Director& director = Director::getInstance();
    const uint8_t opacity = director.getFadeOverlayOpacity();
    if (opacity == 0) return;
    const Color3B c = director.getFadeColor();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, opacity);
    SDL_RenderFillRect(m_renderer, nullptr);
}

// ---- drawing into the headless frame

namespace {
// A quad of a run (bottom-left, bottom-right, top-left, top-right) that AffineBlitter draws as SDL
// would: a parallelogram in the frame and in the texture (the fourth corner follows from the other
// three), of one colour. Sprites and particles are such quads; a nudged sheet frame (see
// drawTexture) is off by far less than the tolerance.
bool isAffineQuad(const SDL_Vertex* v) {
    constexpr float kFrameTolerance = 1.0f / 64.0f, kTexTolerance = 1.0e-5f;
    auto near = [](float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; };
    const auto sameColour = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return near(v[0].position.x + v[3].position.x, v[1].position.x + v[2].position.x, kFrameTolerance) &&
           near(v[0].position.y + v[3].position.y, v[1].position.y + v[2].position.y, kFrameTolerance) &&
           near(v[0].tex_coord.x + v[3].tex_coord.x, v[1].tex_coord.x + v[2].tex_coord.x, kTexTolerance) &&
           near(v[0].tex_coord.y + v[3].tex_coord.y, v[1].tex_coord.y + v[2].tex_coord.y, kTexTolerance) &&
           sameColour(v[0].color, v[1].color) && sameColour(v[0].color, v[2].color) && sameColour(v[0].color, v[3].color);
}

// A copy (its source rectangle onto `dst`, flipped, then turned clockwise about dst's centre, as
// SDL_RenderCopyExF places it) as three corners and their texture points.
AffineBlitter::Quad copyQuad(const SDL_Rect& src, const SDL_FRect& dst, double angleDegrees, SDL_RendererFlip flip) {
    const double radians = angleDegrees * 3.14159265358979323846 / 180.0;
    const double cosA = std::cos(radians), sinA = std::sin(radians);
    const double cx = double(dst.x) + 0.5 * dst.w, cy = double(dst.y) + 0.5 * dst.h;
    auto at = [&](double dx, double dy) {
        return AffineBlitter::Point{float(cx + dx * cosA - dy * sinA), float(cy + dx * sinA + dy * cosA)};
    };
    const double hw = 0.5 * dst.w, hh = 0.5 * dst.h;
    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    const float u0 = float(flipX ? src.x + src.w : src.x), u1 = float(flipX ? src.x : src.x + src.w);
    const float v0 = float(flipY ? src.y + src.h : src.y), v1 = float(flipY ? src.y : src.y + src.h);
    AffineBlitter::Quad quad;
    quad.corner[0] = at(-hw, -hh), quad.corner[1] = at(hw, -hh), quad.corner[2] = at(-hw, hh);
    quad.texel[0] = {u0, v0}, quad.texel[1] = {u1, v0}, quad.texel[2] = {u0, v1};
    return quad;
}

// An opaque picture copied unscaled at full alpha overwrites what it covers: its rows are copied
// (a full-frame background, a tenth of the time of mixing it). `x`, `y`: the frame pixel of the
// source rectangle's top-left.
void copyRows(const AffineBlitter::Frame& frame, const SDL_Surface* pixels, SDL_Rect src, int x, int y) {
    // A source reaching past the texture (a sheet's bad frame) keeps what lies inside it, in place.
    if (src.x < 0) x -= src.x, src.w += src.x, src.x = 0;
    if (src.y < 0) y -= src.y, src.h += src.y, src.y = 0;
    src.w = std::min(src.w, pixels->w - src.x);
    src.h = std::min(src.h, pixels->h - src.y);
    const int left = std::max(0, -x), top = std::max(0, -y);
    const int w = std::min(src.w, frame.width - x) - left, h = std::min(src.h, frame.height - y) - top;
    if (w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        const auto* from = static_cast<const uint8_t*>(pixels->pixels) + size_t(src.y + top + row) * size_t(pixels->pitch) +
                           size_t(src.x + left) * 4u;
        auto* to = reinterpret_cast<uint8_t*>(frame.pixels) + size_t(y + top + row) * size_t(frame.pitch) + size_t(x + left) * 4u;
        std::memcpy(to, from, size_t(w) * 4u);
    }
}
}  // namespace

// Headless, a texture's own pixels are drawn into the frame (AffineBlitter; SDL's software
// renderer is slow at turned, scaled and skewed copies), with no SDL texture to make and fill for
// them. An unscaled copy lands where SDL places one, on the whole pixel (truncated) of its
// corner, texel for texel. Untextured quads, and the rare textured quad that is no parallelogram,
// are SDL's (the latter through a texture made for that draw); its queue is flushed after each,
// so the frame's order stays.
void Renderer::drawIntoFrame(const Command& c) {
    if (!c.texture) {
        SDL_SetRenderDrawBlendMode(m_renderer, sdlBlend(c.blend));
        SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data() + c.firstVertex, int(c.vertexCount),
                           m_indices.data(), int(c.vertexCount / 4 * 6));
        SDL_RenderFlush(m_renderer);
        return;
    }
    const SDL_Surface* pixels = c.texture->pixelsToDraw();
    if (!pixels) return;
    const AffineBlitter::Frame frame{static_cast<uint32_t*>(m_target->pixels), m_target->w, m_target->h, m_target->pitch};
    const AffineBlitter::Texels texels{static_cast<const uint32_t*>(pixels->pixels), pixels->w, pixels->h, pixels->pitch};
    if (c.kind == Command::Kind::Copy) {
        const bool unscaled = c.angle == 0.0 && c.flip == SDL_FLIP_NONE && std::lround(c.dst.w) == c.src.w &&
                              std::lround(c.dst.h) == c.src.h;
        const int x = int(c.dst.x), y = int(c.dst.y);
        if (unscaled && c.blend == BlendMode::Normal && c.texture->isOpaque() && c.color == Color4B{255, 255, 255, 255}) {
            copyRows(frame, pixels, c.src, x, y);
            return;
        }
        const SDL_FRect dst = unscaled ? SDL_FRect{float(x), float(y), float(c.src.w), float(c.src.h)} : c.dst;
        AffineBlitter::draw(frame, texels, copyQuad(c.src, dst, c.angle, c.flip), c.color, c.blend);
        return;
    }
    const float tw = float(texels.width), th = float(texels.height);
    for (size_t q = 0; q < c.vertexCount; q += 4) {
        const SDL_Vertex* v = m_vertices.data() + c.firstVertex + q;
        if (isAffineQuad(v)) {
            AffineBlitter::Quad quad;
            for (int k = 0; k < 3; ++k) {
                quad.corner[k] = {v[k].position.x, v[k].position.y};
                quad.texel[k] = {v[k].tex_coord.x * tw, v[k].tex_coord.y * th};
            }
            AffineBlitter::draw(frame, texels, quad, {v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a}, c.blend);
            continue;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, const_cast<SDL_Surface*>(pixels));
        if (!texture) continue;
        SDL_SetTextureBlendMode(texture, sdlBlend(c.blend));
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_RenderGeometry(m_renderer, texture, v, 4, m_indices.data(), 6);
        SDL_RenderFlush(m_renderer);
        SDL_DestroyTexture(texture);
    }
}

}  // namespace engine
