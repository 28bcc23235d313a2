// Shared set-up of the layout tests: the director fixture's running scene and frames, the fixture
// folder on the layout search path, and captured log lines.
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
#include "test_support/director_fixture.h"

namespace engine {

class LayoutFixture : public testing_support::DirectorFixture {
protected:
    static std::string dataDir() { return std::string(SLS_SOURCE_DIR) + "/tests/engine/layout/data"; }

    void SetUp() override {
        DirectorFixture::SetUp();
        FileUtils::getInstance().setSearchPaths(searchPaths());
        LayoutReader::clearCache();
        Log::setEcho(false);
        Log::setObserver([this](const LogRecord& r) { m_lines.push_back(r.text); });
    }
    void TearDown() override {
        DirectorFixture::TearDown();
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
    std::vector<std::string> m_lines;
};

}  // namespace engine
