// ActivityFixture: the one set-up of the activity tests. It opens a PlaySession over the test's
// layout fixtures (tests/activities/data or a folder below it; the real generated assets are
// searched after them), makes the screen under test and keeps a typed pointer to it, runs its scene
// on start(), gives the points a finger aims at (a node's centre, a node's place on the screen)
// and the image a sprite shows, and tears everything down so that no test inherits another's
// director state, renderer or services.
// A screen with createScene() is taken from its scene (its one child); a test host with only
// create() is added to a new scene. Header-only; SLS_SOURCE_DIR is defined for every test program.
// The interstitial loading screen keeps every touch while it is up, and the activity begins only
// when it has gone, so start() has it closed before the first frame (as an advertisement closed at
// once would): the tests play the activity from the frame it is entered in. startUnderCover()
// leaves it to run its course.
// Depends on: test_support/play_session.h, engine (director, scene, renderer, services), GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/director/director.h"
#include "engine/node/node.h"
#include "engine/node/scene.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/services/services.h"
#include "framework/load_ad.h"
#include "test_support/play_session.h"

namespace testing_support {

// How a fixture's tests begin.
struct ActivityEntry {
    std::string folder{};  // the fixture folder below tests/activities/data; empty for that folder
    bool started = false;  // start() already run by SetUp
    float settle = 0.0f;   // seconds that start() lets pass after the entry
};

// Screen: the screen (or host) under test. Base: ::testing::Test, or ::testing::TestWithParam<T>
// for a fixture whose tests run over a table of cases.
template <typename Screen, typename Base = ::testing::Test>
class ActivityFixture : public Base {
protected:
    static constexpr float kFrame = GameHarness::kFrameTime;

    explicit ActivityFixture(ActivityEntry entry = {}) : m_entry(std::move(entry)) {}

    // A derived SetUp that does more calls this first, through ASSERT_NO_FATAL_FAILURE, so that
    // it stops when the screen could not be made.
    void SetUp() override {
        openSession();
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        if (m_entry.started) start();
    }
    void TearDown() override {
        m_screen = nullptr;
        m_scene = nullptr;
        if (m_renderer) m_renderer->detach();
        m_renderer.reset();
        m_session.reset();
        engine::Director::getInstance().reset();
        engine::Services::uninstallAll();
    }

    // The two halves of SetUp, for a fixture that writes files or attaches a renderer between them.
    void openSession() {
        std::string dir = std::string(SLS_SOURCE_DIR) + "/tests/activities/data";
        if (!m_entry.folder.empty()) dir += "/" + m_entry.folder;
        m_session = std::make_unique<PlaySession>(dir);
    }
    void makeScreen() {
        if constexpr (requires { Screen::createScene(); }) {
            m_scene = Screen::createScene();
            ASSERT_TRUE(m_scene);
            ASSERT_EQ(m_scene->getChildrenCount(), 1u);
            m_screen = dynamic_cast<Screen*>(m_scene->getChildren().at(0).get());
            ASSERT_NE(m_screen, nullptr);
        } else {
            m_scene = engine::Scene::create();
            engine::RefPtr<Screen> made = Screen::create();
            ASSERT_TRUE(made);
            m_screen = made.get();
            m_scene->addChild(made);
        }
    }
    // A headless renderer of the design size on the director, for pictures the screen takes.
    void attachRenderer() {
        m_renderer = engine::Renderer::createHeadless(960, 640);
        ASSERT_TRUE(m_renderer);
        m_renderer->attach(engine::Director::getInstance());
    }
    // Runs the scene, entered at once in one frame, with the loading screen closed in that frame,
    // and lets the entry's settle time pass.
    void start() { start(false); }
    void startUnderCover() { start(true); }
    void start(bool keepCover) {
        // Closed before the first frame, so the activity begins in the frame it is entered in.
        if constexpr (std::is_base_of_v<loadAd, Screen>) {
            if (!keepCover) m_screen->onCloseReturn(nullptr, nullptr);
        }
        m_session->harness().run(m_scene);
        m_entered = PlaySession::frame() - 1;
        if (m_entry.settle > 0.0f) m_session->advance(m_entry.settle);
    }

    PlaySession& s() { return *m_session; }
    Screen& screen() const { return *m_screen; }

    // The middle of the node's box, in its parent's space (the set's, for the set's objects).
    static engine::Vec2 centre(engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return {box.midX(), box.midY()};
    }
    // Where the node's position is on the screen, wherever its parent is.
    static engine::Vec2 onScreen(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The path of the sprite's image; empty for a node that is no sprite or has no image.
    static std::string imageOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
    }

    std::unique_ptr<PlaySession> m_session;
    engine::RefPtr<engine::Scene> m_scene;
    Screen* m_screen = nullptr;  // owned by m_scene's child tree
    std::unique_ptr<engine::Renderer> m_renderer;  // only where attachRenderer() was called
    uint64_t m_entered = 0;                        // the frame the scene was entered in, set by start()

private:
    ActivityEntry m_entry;
};

}  // namespace testing_support
