// WindowPlacement: the kept geometry, its checks against the displays, full screen.
#include "host/window_placement.h"

#include <algorithm>

#include "engine/services/settings/settings_store.h"

namespace host {
namespace {

// Keys of the program's window file.
constexpr const char* kX = "x";
constexpr const char* kY = "y";
constexpr const char* kWidth = "width";
constexpr const char* kHeight = "height";
// How much of a window must lie on a display for its kept position to be used again: enough to
// grab it by its title.
constexpr int kGrabbable = 64;

}  // namespace

WindowPlacement::WindowPlacement(const std::string& dataDir)
    : m_store(std::make_unique<engine::SettingsStore>(dataDir + "/" + kFileName)) {}

WindowPlacement::~WindowPlacement() = default;

bool WindowPlacement::onSomeDisplay(const Geometry& g) {
    const SDL_Rect window{g.x, g.y, g.width, g.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, shared;
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (SDL_IntersectRect(&window, &bounds, &shared) && shared.w >= kGrabbable && shared.h >= kGrabbable / 2)
            return true;
    }
    return false;
}

WindowPlacement::Geometry WindowPlacement::initial(int defaultWidth, int defaultHeight, bool sizeGiven) {
    Geometry g;
    g.width = defaultWidth;
    g.height = defaultHeight;
    const bool kept = !sizeGiven && m_store->typeOf(kWidth) && m_store->typeOf(kHeight);
    if (kept) {
        g.width = m_store->getInt(kWidth, defaultWidth);
        g.height = m_store->getInt(kHeight, defaultHeight);
    }
    // The displays are known once video is up (it stays up for the window that follows).
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (video && SDL_GetNumVideoDisplays() > 0) {
        SDL_Rect screen;
        if (SDL_GetDisplayUsableBounds(0, &screen) == 0 && screen.w >= kMinWidth && screen.h >= kMinHeight) {
            g.width = std::min(g.width, screen.w);
            g.height = std::min(g.height, screen.h);
        }
    }
    g.width = std::max(g.width, kMinWidth);
    g.height = std::max(g.height, kMinHeight);
    if (kept && m_store->typeOf(kX) && m_store->typeOf(kY)) {
        Geometry placed = g;
        placed.x = m_store->getInt(kX, 0);
        placed.y = m_store->getInt(kY, 0);
        if (video && onSomeDisplay(placed)) g = placed;
    }
    m_last = g;
    m_placed = g.x != int(SDL_WINDOWPOS_CENTERED);
    return g;
}

void WindowPlacement::attach(SDL_Window* window, bool fullscreen) {
    m_window = window;
    if (!m_window) return;
    SDL_SetWindowMinimumSize(m_window, kMinWidth, kMinHeight);
    if (fullscreen) toggleFullscreen();
}

void WindowPlacement::toggleFullscreen() {
    if (!m_window) return;
    const bool full = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN;
    if (!full) windowChanged();  // the normal window, kept for when full screen ends
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back from full screen: the normal window as it was, said outright (without a window manager
    // SDL would otherwise keep the screen's size as the window's).
    if (full) {
        SDL_SetWindowSize(m_window, m_last.width, m_last.height);
        if (m_placed) SDL_SetWindowPosition(m_window, m_last.x, m_last.y);
    }
}

void WindowPlacement::windowChanged() {
    if (!m_window) return;
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    Geometry g;
    SDL_GetWindowPosition(m_window, &g.x, &g.y);
    SDL_GetWindowSize(m_window, &g.width, &g.height);
    if (g.width <= 0 || g.height <= 0) return;
    // The minimum is a hint to the window manager; without one (or with one that ignores it) the
    // window is sized back up here.
    if (g.width < kMinWidth || g.height < kMinHeight) {
        g.width = std::max(g.width, kMinWidth);
        g.height = std::max(g.height, kMinHeight);
        SDL_SetWindowSize(m_window, g.width, g.height);
    }
    m_last = g;
    m_placed = true;
}

void WindowPlacement::save() {
    if (!m_window) return;
    windowChanged();
    m_store->setInt(kWidth, m_last.width);
    m_store->setInt(kHeight, m_last.height);
    if (m_placed) {
        m_store->setInt(kX, m_last.x);
        m_store->setInt(kY, m_last.y);
    }
    m_store->flush();
}

}  // namespace host
