// AppDelegate: the game's reactions to the platform's launch, background and foreground calls.
// Launch fixes the frame interval (1/30 s), the 960 × 640 exact-fit design area, the four asset
// search paths, and runs the first scene. Background and foreground only stop and restart the
// frame loop: audio and settings are left alone. One instance for the whole process, created by
// the library's initialisation entry (app_entry.h).
#pragma once

#include <string>

#include "engine/app/application.h"
#include "framework/screen_parts.h"

namespace app {

class AppDelegate : private engine::Application {
public:
    static constexpr float kDesignWidth = framework::kDesignWidth;
    static constexpr float kDesignHeight = framework::kDesignHeight;
    static constexpr float kFrameInterval = 1.0f / 30.0f;
    static constexpr const char* kViewName = "thisGame";
    // The asset folders the launch appends to the search paths, in order, under the asset root.
    static constexpr const char* kSearchPaths[] = {"Armatures", "misc", "scenes", "sounds"};

    AppDelegate();
    ~AppDelegate() override;

    // The scene the launch runs first, by its `--start` name; "policy" unless the host says otherwise.
    static void setStartSceneName(const std::string& name);

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace app
