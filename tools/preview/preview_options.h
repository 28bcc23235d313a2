// The previewer's command line: sls-preview LAYOUT.csb OUT.png [--animation NAME] [--frame N]
// [--size WxH] [--assets DIR] [--warmup SECONDS]. Parsing only; no files are touched.
// Depends on: nothing beyond the standard library.
#pragma once

#include <string>
#include <vector>

namespace preview {

struct PreviewOptions {
    std::string layout;      // a name found through the search folders, or a path to the file
    std::string output;      // the PNG to write
    std::string animation;   // empty: frames count from the timeline's frame 0
    int frame = 0;           // frames after the animation's start
    int width = 960;         // frame pixels; the design area (960 × 640) is stretched onto them
    int height = 640;
    std::string assetsDir;   // holds Armatures/, misc/, scenes/, sounds/
    float warmupSeconds = 1.0f;  // game time stepped before the shot, so emitters are under way
};

inline constexpr int kMaxFrameSide = 8192;
inline constexpr float kMaxWarmupSeconds = 60.0f;

// False with the problem in `error` when the arguments (without the program name) are not usable.
bool parsePreviewOptions(const std::vector<std::string>& args, PreviewOptions& options, std::string& error);
const char* previewUsage();

}  // namespace preview
