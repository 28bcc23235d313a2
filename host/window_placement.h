// WindowPlacement: the game window's place on the desktop. It keeps the window's size and
// position between runs in the program's own settings file (window.json in the data folder,
// apart from the game's settings, so the game and its trace never see it), refuses a window
// smaller than 480 × 320, and switches full screen (F11, --fullscreen). What is kept is the
// window as last seen in its normal state: a run that ends in full screen keeps the window it
// had before. A kept position that no display shows any more is dropped for the screen's middle.
// Depends on: SDL2 (video), engine/services/settings (the store's safe file writes).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {
class SettingsStore;
}

namespace host {

class WindowPlacement {
public:
    static constexpr int kMinWidth = 480;
    static constexpr int kMinHeight = 320;
    static constexpr const char* kFileName = "window.json";

    struct Geometry {
        int x = SDL_WINDOWPOS_CENTERED;
        int y = SDL_WINDOWPOS_CENTERED;
        int width = 0;
        int height = 0;
    };

    // Reads the kept geometry from `dataDir` (none yet: a window of the default size, centred).
    explicit WindowPlacement(const std::string& dataDir);
    ~WindowPlacement();
    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

    // Where the window opens: the kept size and position, unless `sizeGiven` (--frame), which opens
    // a window of the default size in the middle. Never under the minimum, never beyond a display.
    Geometry initial(int defaultWidth, int defaultHeight, bool sizeGiven);
    // The window is open: its minimum size, and full screen when asked for.
    void attach(SDL_Window* window, bool fullscreen);
    void toggleFullscreen();
    // After the window moved or changed size: remembered when it is in its normal state.
    void windowChanged();
    // At the end of a run: the geometry remembered last, written.
    void save();

private:
    // Whether a window at `g` would show enough of itself on some display to be grabbed.
    static bool onSomeDisplay(const Geometry& g);

    std::unique_ptr<engine::SettingsStore> m_store;
    SDL_Window* m_window = nullptr;
    Geometry m_last;  // the normal-state geometry last seen (set by initial, then windowChanged)
    bool m_placed = false;  // m_last has a real position (not centred)
};

}  // namespace host
