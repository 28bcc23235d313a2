// The native side of the JVM test harness (jvm/Harness.java): sets up a running scene with a
// target whose selector is registered for "onCloseReturn", sends a message with parameters
// through the real JNI transport, drives frames, and reports what the selector received.
// Test code only: linked into the harness library, never into the game.
// Depends on: jni.h, bridge, engine (director, scene, node), host/jni/java_string.h.
#include <jni.h>

#include <string>

#include "bridge/message_names.h"
#include "bridge/ndk_helper.h"
#include "bridge/send_message_with_params.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"
#include "host/jni/java_string.h"

namespace {

class HarnessTarget : public engine::Node {
public:
    static engine::RefPtr<HarnessTarget> create() { return engine::RefPtr<HarnessTarget>(new HarnessTarget); }

    // Writes "name who=<text> n=<text> frame=<frame>" for each call.
    void onCloseReturn(engine::Node* sender, const engine::Value* data) {
        if (!m_log.empty()) m_log += "\n";
        m_log += bridge::msg::kOnCloseReturn;
        if (sender != this) m_log += " wrong-sender";
        if (data) {
            if (const engine::Value* who = data->find("who")) m_log += " who=" + who->asString();
            if (const engine::Value* n = data->find("n")) m_log += " n=" + n->asString();
        }
        m_log += " frame=" + std::to_string(engine::Director::getInstance().getFrameCount());
    }
    const std::string& log() const { return m_log; }

private:
    std::string m_log;
};

engine::RefPtr<HarnessTarget>& target() {
    static engine::RefPtr<HarnessTarget> node;
    return node;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_Harness_nativeSetUp(JNIEnv*, jclass) {
    try {
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        auto scene = engine::Scene::create();
        target() = HarnessTarget::create();
        scene->addChild(target());
        director.runWithScene(scene);
        NDKHelper::RemoveSelectorsInGroup(bridge::msg::kGroupAdSelectors);
        NDKHelper::AddSelector(bridge::msg::kGroupAdSelectors, bridge::msg::kOnCloseReturn,
                               &HarnessTarget::onCloseReturn, target().get());
    } catch (...) {
    }
}

JNIEXPORT void JNICALL Java_Harness_nativeSend(JNIEnv*, jclass) {
    try {
        engine::Value params = bridge::msg::loadAdMobParams();
        params.asMap()->insert_or_assign("who", engine::Value("caf\xc3\xa9 \xf0\x9f\x98\x80"));
        SendMessageWithParams(bridge::msg::kLoadAdMobInterstitial, &params);
    } catch (...) {
    }
}

JNIEXPORT void JNICALL Java_Harness_nativeRunFrames(JNIEnv*, jclass, jint frames) {
    try {
        for (jint i = 0; i < frames; ++i) engine::Director::getInstance().mainLoop(1.0f / 30.0f);
    } catch (...) {
    }
}

JNIEXPORT jstring JNICALL Java_Harness_nativeSelectorLog(JNIEnv* env, jclass) {
    try {
        return host::jni::toJava(env, target() ? target()->log() : std::string());
    } catch (...) {
        return nullptr;
    }
}

JNIEXPORT void JNICALL Java_Harness_nativeTearDown(JNIEnv*, jclass) {
    try {
        NDKHelper::RemoveSelectorsInGroup(bridge::msg::kGroupAdSelectors);
        engine::Director::getInstance().reset();
        target() = nullptr;
    } catch (...) {
    }
}

}  // extern "C"
