// Fuzz target: the bridge's receive path — the text the Java part hands over, parsed, dispatched to
// the selector list and delivered as an action in the next frame. The list holds a record for each
// answer the game registers for, on a live node whose selectors turn the data back into JSON; the
// banner-height answer writes the settings store (in the scratch folder) and sends "hideAd" to a
// recording Java part. Checked: the settings the banner answer writes stay within what the
// bridge accepts (a height from 0 to a quarter of the device height).
// Depends on: bridge (NDKHelper, recording transport, message names), settings/settings_keys.h,
// engine (director, scene, settings), fuzz/fuzz_support.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "settings/settings_keys.h"
#include "bridge/java_transport.h"
#include "bridge/message_names.h"
#include "bridge/ndk_helper.h"
#include "bridge/recording_transport.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"
#include "engine/services/settings/settings_store.h"
#include "fuzz/fuzz_support.h"

namespace {

class Answers : public engine::Node {
public:
    static engine::RefPtr<Answers> create() { return engine::RefPtr<Answers>(new Answers); }
    void onAnswer(engine::Node*, const engine::Value* data) {
        if (data) (void)NDKHelper::GetJsonFromObject(data);
    }
};

struct World {
    std::shared_ptr<bridge::RecordingTransport> transport = std::make_shared<bridge::RecordingTransport>();
    std::unique_ptr<engine::SettingsStore> store;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<Answers> answers;

    World() {
        fuzz::quietLog();
        bridge::setJavaTransport(transport);
        store = std::make_unique<engine::SettingsStore>(fuzz::scratchFolder() + "/settings.json");
        app::Settings::setStore(store.get());
        engine::Director& director = engine::Director::getInstance();
        director.getView().setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
        director.getView().setFrameSize(960.0f, 640.0f);
        scene = engine::Scene::create();
        director.runWithScene(scene.get());
        answers = Answers::create();
        scene->addChild(answers.get());
        for (const char* name : {bridge::msg::kReturnFromBanner, bridge::msg::kReturnFromAD, bridge::msg::kOnCloseReturn})
            NDKHelper::AddSelector(bridge::msg::kGroupAdSelectors, name, &Answers::onAnswer, answers.get());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    NDKHelper::receiveFromJava(std::string(fuzz::asText(data, size)));
    engine::Director::getInstance().mainLoop(1.0f / 30.0f);
    const int32_t height = app::Settings::get(app::kAdData);
    SLS_FUZZ_CHECK(height >= 0 && height <= 640 / 4);
    world.transport->clear();
    return 0;
}
