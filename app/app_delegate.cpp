/*
 * Turns the platform's lifecycle calls into calls on the one Director. The start name is read
 * once, when launch makes the first scene, so it must be set before then. The screen table has to
 * be installed before that scene is made, because the name is looked up in it.
 */
#include "app/app_delegate.h"

#include "app/scene_catalogue.h"
#include "app/screen_table.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"

namespace app {
namespace {
std::string g_startSceneName = "policy";
}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::setStartSceneName(const std::string& name) { g_startSceneName = name; }

void AppDelegate::initGLContextAttrs() { setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8}); }

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    // A view that is already there is kept; the design size below applies to either.
    if (!director.getOpenGLView()) director.setOpenGLView(engine::View(kViewName));
    director.setAnimationInterval(kFrameInterval);
    director.getView().setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ExactFit);
    installScreenTable();
    for (const char* path : kSearchPaths) engine::FileUtils::getInstance().addSearchPath(path);
    director.runWithScene(createFirstScene(g_startSceneName));
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance().startAnimation(); }

}  // namespace app
