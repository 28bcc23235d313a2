// Shared set-up for the bridge tests: a running scene, a recording Java part, the log captured,
// and a node class whose selectors record every call with the frame it ran in.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/java_transport.h"
#include "bridge/ndk_helper.h"
#include "bridge/recording_transport.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"

namespace bridge::test {

// Gives each bridge test a running scene, a recording transport in place of the Java side, and a
// captured log. Receiver nodes added to the scene store each selector call, so a test sends or
// receives a message, steps frames with frame() and then reads the calls, the log or the
// transport. The selector list, transport, observers and Director are shared between tests, so
// TearDown must undo what SetUp and the test put there.
class Receiver : public engine::Node {
public:
    struct Call {
        std::string selector;
        engine::Node* sender;
        // Empty when the selector got a null data pointer, which is how an answer without
        // parameters arrives.
        std::optional<engine::Value> data;
        uint64_t frame;
    };
    static engine::RefPtr<Receiver> create() { return engine::RefPtr<Receiver>(new Receiver); }

    void onFirst(engine::Node* sender, const engine::Value* data) { record("first", sender, data); }
    void onSecond(engine::Node* sender, const engine::Value* data) { record("second", sender, data); }

    std::vector<Call> calls;

private:
    void record(const char* which, engine::Node* sender, const engine::Value* data) {
        // The data is copied, so the record does not depend on the pointer after the selector
        // returns.
        calls.push_back({which, sender, data ? std::optional<engine::Value>(*data) : std::nullopt,
                         engine::Director::getInstance().getFrameCount()});
    }
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        // Captures this, so TearDown has to replace the observer before the fixture is destroyed.
        engine::Log::setObserver([this](const engine::LogRecord& r) { log.push_back(r); });
        transport = std::make_shared<RecordingTransport>();
        setJavaTransport(transport);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    // Removes records from the front until the list is empty, so no record registered by one test
    // can match a message in the next.
    void TearDown() override {
        while (!NDKHelper::getSelectorList().empty()) NDKHelper::RemoveAtIndex(0);
        setJavaTransport(nullptr);
        setMessageObserver({});
        engine::Director::getInstance().reset();
        engine::Log::setObserver({});
        engine::Log::setEcho(true);
    }

    static void frame() { engine::Director::getInstance().mainLoop(1.0f / 30.0f); }
    static uint64_t frameCount() { return engine::Director::getInstance().getFrameCount(); }

    // A receiver added to the running scene.
    engine::RefPtr<Receiver> addReceiver() {
        auto r = Receiver::create();
        scene->addChild(r);
        return r;
    }

    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        for (const auto& r : log)
            if (r.kind == engine::LogRecord::Kind::ErrorStream) lines.push_back(r.text);
        return lines;
    }
    std::vector<std::string> debugLines() const {
        std::vector<std::string> lines;
        for (const auto& r : log)
            if (r.kind == engine::LogRecord::Kind::Debug) lines.push_back(r.text);
        return lines;
    }

    std::shared_ptr<RecordingTransport> transport;
    engine::RefPtr<engine::Scene> scene;
    std::vector<engine::LogRecord> log;
};

}  // namespace bridge::test
