// Renderer: draws the scene on screen into a frame, with one code path for two back ends: a real
// window (SDL's accelerated renderer on a machine with a GPU, its software renderer otherwise;
// render batching on) and a headless frame (SDL's software renderer on an ARGB8888 surface). The
// design area is mapped to the frame through the director's View (exact fit: each axis stretched
// on its own). A window's frame is the largest area of the design's proportions that fits in it
// (View::letterbox), centred, with black bars: the SDL viewport is set to it, so everything below
// draws in frame pixels as a headless frame does.
//
// A frame: visit the tree from Director::getSceneOnScreen(), skipping invisible nodes; children are
// sorted (Node::sortAllChildren) and those with a negative local z-order draw before their parent,
// the others after it; nodes' draw() calls queue commands here, which are then ordered by global
// z-order (stable, so the tree order stays within one global z), drawn from the last one that
// covers the whole frame opaquely (what lies under it cannot show), and topped by the fade overlay
// of a running transition; the platform's views (the overlay) come last, after a capture has read the
// frame. Textures are made into SDL textures when their commands are drawn, and
// those under the cover a few a frame once their pixels are decoded (the frame that reveals them
// then uploads nothing). The headless frame makes none: it draws the textures' own decoded pixels
// into its surface (AffineBlitter), only untextured quads going through SDL.
// Coordinates handed in by nodes are in node space through DrawContext::toFrame (frame pixels, y
// up); the y flip to SDL's top-left origin happens once, when vertices are made.
//
// Attached to the director, a window renderer draws every frame; a headless one draws only when
// pixels are asked for (a capture), and in its other frames visits the tree only to start the
// decodes of the textures a frame would draw (see Texture), while any is unstarted. Main thread only.
// Depends on: engine/director, engine/node, engine/render (Texture, ScreenCapture, PngWriter),
// engine/files, engine/base (WorkerPool, MainThreadQueue), SDL2 (in its source; the header names
// SDL's types only).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/math/affine_transform.h"
#include "engine/math/color.h"
#include "engine/node/draw_context.h"
#include "engine/render/blend_mode.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture.h"

// SDL's types, by name only: this header is read by code that must not see the platform.
struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

class Director;
class Node;

class Renderer : public ScreenCapture {
public:
    enum class Backend { Window, Headless };
    using CaptureCallback = ScreenCapture::Done;

    // A frame of the given pixel size, no display needed. Null (logged) on failure.
    static std::unique_ptr<Renderer> createHeadless(int width, int height);
    // SDL_WINDOWPOS_CENTERED's value (checked in the source), for a header that does not see SDL.
    static constexpr int kWindowCentered = 0x2FFF0000;
    // A resizable window of the given size, at the given position (kWindowCentered: the middle of
    // the screen), drawn by the GPU where there is one, else by SDL's software renderer (see
    // hasGpuForGl in the source). The frame is the largest area of the design's proportions inside
    // the window, centred, with black bars around it. Null (logged) when no window can be opened.
    static std::unique_ptr<Renderer> createWindow(const std::string& title, int width, int height,
                                                  int x = kWindowCentered, int y = kWindowCentered);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Backend getBackend() const { return m_backend; }
    SDL_Window* getWindow() const { return m_window; }
    int getFrameWidth() const { return m_frameWidth; }
    int getFrameHeight() const { return m_frameHeight; }

    // The renderer attached to the director, through which the game asks for captures; null when
    // none is (a test without drawing).
    static Renderer* getAttached();
    // Hears every capture written by captureScreen (the program's trace): full path and success.
    using CaptureObserver = std::function<void(const std::string& fullPath, bool ok)>;
    static void setCaptureObserver(CaptureObserver observer);

    // A window's point (as SDL's mouse events give it, origin top-left) to a design point: true when
    // it lies on the frame, false on the bars around it. The design point is clamped to the frame's
    // edge either way (a finger that slides off a screen ends at its edge). Reads the window's size
    // as it is now, so it holds across resizes. Every pointer (mouse, finger) maps through here.
    bool windowToDesign(Vec2 windowPoint, Vec2& designPoint);

    // Installs the director's draw hook (and sets the view's frame size to this frame's).
    void attach(Director& director);
    void detach();

    // Draws the scene on screen into the frame now (a window also presents it).
    void renderFrame();
    // What the director's draw hook does: render when this back end should, then finish captures.
    void onDirectorDraw();
    // What a headless frame that draws nothing does while some texture's pixels are pending: visits
    // the scene on screen as a frame would, starting the decodes of the textures it shows and
    // uploading a few of those decoded (public for the benchmarks, which time it).
    void startShownDecodes();
    // A pixel of the last frame drawn, (0, 0) being the top-left pixel as in a PNG.
    Color4B readPixel(int x, int y);

    // Renders the next frame into a PNG of the frame's pixel size in the writable folder (whole or
    // absent, see PngWriter) and calls done(ok, full path) on the main thread at the start of the
    // kCaptureReportFrames-th frame after the captured one. The frame's pixels are copied at once;
    // encoding and writing run on a thread of their own, so the captured frame costs no more than a
    // copy, and the report waits for the file should it not be written by then: the same run
    // reports in the same frame on any machine. Captures asked for in one frame share that frame.
    // The picture is the game's only: the overlay (the platform's views) is drawn after it is read.
    static constexpr int kCaptureReportFrames = 3;
    void captureScreen(CaptureCallback done, const std::string& fileName) override;
    // The same, done at once (the host's `shot` request): renders, writes, and returns success.
    bool saveFrameToFile(const std::string& fullPath);

    // ---- used by nodes' draw()
    // A textured quad: `src` in texture pixels (origin top-left; for a rotated source the texture
    // holds it turned 90° clockwise), `dst` in node space, mapped through `toFrame`.
    void drawTexture(Texture* texture, const Rect& src, bool srcRotated, const Rect& dst,
                     const AffineTransform& toFrame, Color4B color, BlendMode blend, bool flipX = false,
                     bool flipY = false);
    // An untextured quad (colour layers).
    void drawSolidRect(const Rect& dst, const AffineTransform& toFrame, Color4B color);
    // Quads with a colour each, sharing one texture and blend (particles): corners in node space in
    // the order bottom-left, bottom-right, top-left, top-right; the whole texture is mapped.
    struct ColoredQuad {
        Vec2 corners[4];
        Color4B color;
    };
    void drawQuads(Texture* texture, BlendMode blend, const AffineTransform& toFrame, const ColoredQuad* quads,
                   size_t count);

    // A tree drawn over the scene and the fade overlay, in design space: the platform's own views.
    // Not part of any scene, so it receives no input and runs no actions.
    void setOverlay(RefPtr<Node> overlay) { m_overlay = std::move(overlay); }

    // Figures of the last frame, for benchmarks and tests.
    size_t getLastCommandCount() const { return m_lastCommandCount; }
    uint64_t getFramesDrawn() const { return m_framesDrawn; }
    // How long the last flush took to have the pixels of what it draws (decoding them on this
    // thread and waiting for the workers'), in ms: what a frame that first shows an image waits.
    double getLastDecodeWaitMs() const { return m_lastDecodeWaitMs; }

private:
    struct Command;
    Renderer(Backend backend);
    bool initHeadless(int width, int height);
    bool initWindow(const std::string& title, int width, int height, int x, int y);
    // A window's frame: the letterboxed area of its drawable, which the viewport is set to.
    void fitWindowFrame();
    void syncFrameSize();
    // The game's picture (scene and fade), then the platform's views over it; drawScene is both.
    void drawScene();
    void drawGame();
    void drawPlatformViews();
    AffineTransform designToFrame() const;
    void visit(Node* node, const AffineTransform& parentToFrame, uint8_t parentOpacity, Color3B parentColor);
    void walkShown(Node* node, const AffineTransform& parentToFrame, uint8_t parentOpacity, Color3B parentColor);
    void startOrUpload(Texture* texture);
    size_t firstVisibleCommand();
    void flush();
    void uploadHidden(size_t firstVisible, int budget);
    bool isUploaded(Texture* texture) const;
    bool upload(Texture* texture);
    // Headless: draws the command into the frame itself, from the texture's own pixels.
    void drawIntoFrame(const Command& command);
    SDL_Surface* readBack();
    static bool writePng(SDL_Surface* frame, const std::string& path);
    void drawFadeOverlay();
    void finishCaptures();
    SDL_FPoint toSdl(const AffineTransform& t, Vec2 p) const;
    Command& geometryCommand(Texture* texture, BlendMode blend, size_t vertices);
    Command& copyCommand(Texture* texture, BlendMode blend, const Rect& src, Color4B color);

    Backend m_backend;
    uint64_t m_serial = 0;
    SDL_Window* m_window = nullptr;
    RefPtr<Node> m_overlay;
    SDL_Surface* m_target = nullptr;  // headless frame
    // Window: the frame inside the drawable, in output pixels (set by fitWindowFrame); SDL_Rect's fields.
    struct FrameRect {
        int x = 0, y = 0, w = 0, h = 0;
    } m_frameRect;
    SDL_Surface* m_windowCopy = nullptr;  // window: the last frame read back for readPixel
    SDL_Renderer* m_renderer = nullptr;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    Director* m_director = nullptr;

    float m_currentGlobalZ = 0.0f;   // of the node being drawn; set by visit
    bool m_walkingForDecodes = false;  // set by startShownDecodes: draws start decodes, record nothing
    int m_walkUploadsLeft = 0;         // uploads the present walk may still make
    double m_lastDecodeWaitMs = 0.0;   // set by flush
    std::vector<std::pair<Texture*, float>> m_walkTextures;  // what the present walk found shown, with its global z
    std::vector<Command> m_commands;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;      // 0,1,2, 2,1,3 per quad, grown as needed
    size_t m_lastCommandCount = 0;
    uint64_t m_framesDrawn = 0;

    struct PendingCapture {
        CaptureCallback done;
        std::string path;
    };
    std::vector<PendingCapture> m_captures;
};

}  // namespace engine
