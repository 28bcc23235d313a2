// ScreenCapture: how game code asks for a picture of what the screen shows, without seeing the
// renderer or the platform under it (as AudioEngine stands for the sound). The renderer attached to
// the director is the one capture there is; with none attached (a test that draws nothing) there is
// no capture, and the caller reports a failed picture itself.
// Depends on nothing but the standard library.
#pragma once

#include <functional>
#include <string>

namespace engine {

class ScreenCapture {
public:
    using Done = std::function<void(bool ok, const std::string& fullPath)>;

    virtual ~ScreenCapture() = default;

    // Renders the next frame into a PNG of the frame's pixel size in the writable folder, then posts
    // done(ok, full path) to the main-thread queue. Captures asked for in one frame share that frame.
    virtual void captureScreen(Done done, const std::string& fileName) = 0;

    // The capture of the renderer attached to the director, or null.
    static ScreenCapture* attached();
};

}  // namespace engine
