// Shared set-up of the layout tests: the fixture folder on the layout search path, captured log
// lines, a running scene to put loaded nodes in, and frames driven through the director.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/layout/layout_reader.h"
#include "engine/node/scene.h"
#include "engine/render/texture_cache.h"

namespace engine {

class LayoutFixture : public ::testing::Test {
protected:
    static std::string dataDir() { return std::string(SLS_SOURCE_DIR) + "/tests/engine/layout/data"; }

    void SetUp() override {
        FileUtils::getInstance().setSearchPaths(searchPaths());
        LayoutReader::clearCache();
        Log::setEcho(false);
        Log::setObserver([this](const LogRecord& r) { m_lines.push_back(r.text); });
        m_scene = Scene::create();
        Director::getInstance().runWithScene(m_scene.get());
    }
    void TearDown() override {
        m_scene = nullptr;
        Director::getInstance().reset();
        Log::setObserver(nullptr);
        Log::setEcho(true);
        LayoutReader::clearCache();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
    }
    virtual std::vector<std::string> searchPaths() const { return {dataDir()}; }

    // Loads the file's tree into the running scene.
    Node* addLayout(const std::string& file) {
        RefPtr<Node> node = LayoutReader::createNode(file);
        m_scene->addChild(node.get());
        return node.get();
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) Director::getInstance().mainLoop(1.0f / 30.0f);
    }

    RefPtr<Scene> m_scene;
    std::vector<std::string> m_lines;
};

}  // namespace engine
