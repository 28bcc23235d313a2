// Shared by the fuzz targets that draw: one small headless frame for the whole process, attached to
// the director, with the game's asset folders searched after the scratch folder (so a corpus of
// real files reaches real textures) and the writable folder in the scratch folder.
// Depends on: engine (director, file utilities, renderer), fuzz/fuzz_support.h.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/render/renderer.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

// Made on the first call; `assetFolders` are those of the first call.
inline engine::Renderer& smallHeadlessFrame(std::initializer_list<const char*> assetFolders) {
    static std::unique_ptr<engine::Renderer> made = [&] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        quietLog();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(SLS_ASSET_ROOT);
        std::vector<std::string> searched = {scratchFolder()};
        searched.insert(searched.end(), assetFolders.begin(), assetFolders.end());
        files.setSearchPaths(searched);
        files.setWritablePath(scratchFolder());
        engine::Director& director = engine::Director::getInstance();
        director.getView().setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
        // A small frame: every node is still drawn, at a fraction of the pixels.
        std::unique_ptr<engine::Renderer> r = engine::Renderer::createHeadless(240, 160);
        if (!r) std::abort();
        r->attach(director);
        return r;
    }();
    return *made;
}

}  // namespace fuzz
