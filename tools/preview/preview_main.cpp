// sls-preview: draws a layout file with the engine, headless, at a chosen frame of one of the
// layout's own animations, and writes the frame as a PNG, for checking the art and the layouts
// without running the game. Files are found the way the game finds them (search folders Armatures,
// misc, scenes and sounds under the assets folder). A root smaller than the screen is centred.
// Exit status: 0 written, 1 a file problem
// (layout, animation or PNG), 2 a usage error.
// Depends on: engine (Renderer, Director, FileUtils, LayoutReader), tools/preview (options).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/layout/layout_document.h"
#include "engine/layout/layout_reader.h"
#include "engine/node/scene.h"
#include "engine/render/renderer.h"
#include "tools/preview/preview_options.h"

namespace {

constexpr float kDesignWidth = 960.0f;
constexpr float kDesignHeight = 640.0f;
constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr const char* kSearchFolders[] = {"Armatures", "misc", "scenes", "sounds"};

int fail(const std::string& message) {
    std::fprintf(stderr, "sls-preview: %s\n", message.c_str());
    return 1;
}

// The layout's name for the loader: a path to an existing file puts its folder first in the search
// folders, so that a layout outside the assets (and the layouts beside it) can be previewed too.
std::string layoutName(const std::string& argument) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (argument.find('/') == std::string::npos || !fs::is_regular_file(argument, ec)) return argument;
    const fs::path path = fs::absolute(argument, ec);
    engine::FileUtils::getInstance().addSearchPath(path.parent_path().string());
    return path.filename().string();
}

// The timeline frame to show; an unknown animation is an error (the known ones are listed).
bool chooseFrame(const engine::Timeline& timeline, const preview::PreviewOptions& options, int& frame,
                 std::string& error) {
    int start = 0;
    int end = timeline.getDuration();
    if (!options.animation.empty()) {
        const engine::AnimationInfo* info = timeline.getAnimationInfo(options.animation);
        if (!info) {
            error = "no animation '" + options.animation + "' in " + options.layout + "; it has:";
            for (const auto& a : timeline.getAnimations())
                error += " " + a.name + " [" + std::to_string(a.startFrame) + ", " + std::to_string(a.endFrame) + "]";
            if (timeline.getAnimations().empty()) error += " none";
            return false;
        }
        start = info->startFrame;
        end = info->endFrame;
    }
    frame = start + options.frame;
    if (frame > end) {
        std::fprintf(stderr, "sls-preview: frame %d is past the end (%d); showing the end frame\n", frame, end);
        frame = end;
    }
    return true;
}

// A layout whose root is a panel smaller than the screen (a pop-up board, a dialog) is placed by the
// game; the preview centres it so it can be seen whole.
void centrePanel(engine::Node& root) {
    const engine::Size size = root.getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f || (size.width >= kDesignWidth && size.height >= kDesignHeight)) return;
    if (root.getPosition() != engine::Vec2{}) return;
    const engine::Vec2 anchor = root.getAnchorPoint();
    root.setPosition((kDesignWidth - size.width) * 0.5f + anchor.x * size.width,
                     (kDesignHeight - size.height) * 0.5f + anchor.y * size.height);
}

int run(const preview::PreviewOptions& options) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string name = layoutName(options.layout);
    const std::string assets = options.assetsDir.empty() ? std::string(SLS_ASSETS_DIR) : options.assetsDir;
    for (const char* folder : kSearchFolders) files.addSearchPath(assets + "/" + folder);

    std::string error;
    if (!engine::loadLayoutDocument(name, error)) return fail(options.layout + ": " + error);

    engine::Director& director = engine::Director::getInstance();
    director.setOpenGLView(engine::View("preview"));
    director.getView().setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ExactFit);
    director.setAnimationInterval(kStepSeconds);
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createHeadless(options.width, options.height);
    if (!renderer) return fail("cannot create a headless frame");
    renderer->attach(director);

    int status = 0;
    {
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        engine::RefPtr<engine::Node> root = engine::LayoutReader::createNode(name);
        centrePanel(*root);
        scene->addChild(root.get());
        director.runWithScene(scene.get());
        engine::RefPtr<engine::Timeline> timeline = engine::LayoutReader::createTimeline(name);
        root->runAction(timeline.get());

        int frame = 0;
        if (!chooseFrame(*timeline, options, frame, error)) {
            status = fail(error);
        } else {
            timeline->gotoFrameAndPause(frame);
            // The paused timeline holds its frame while emitters and schedules run.
            const int steps = static_cast<int>(std::lround(options.warmupSeconds / kStepSeconds));
            for (int i = 0; i < steps; ++i) director.mainLoop(kStepSeconds);
            std::error_code ec;
            const std::string out = std::filesystem::absolute(options.output, ec).string();
            if (!renderer->saveFrameToFile(out)) {
                status = fail("cannot write " + out);
            } else {
                std::printf("%s: %s frame %d -> %s (%dx%d)\n", options.layout.c_str(),
                            options.animation.empty() ? "timeline" : options.animation.c_str(), frame, out.c_str(),
                            options.width, options.height);
            }
        }
        root->stopAllActions();
    }
    renderer->detach();
    director.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    preview::PreviewOptions options;
    std::string error;
    if (!preview::parsePreviewOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "sls-preview: %s\n%s", error.c_str(), preview::previewUsage());
        return 2;
    }
    return run(options);
}
