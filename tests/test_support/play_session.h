// PlaySession: a headless run of the game's screens for scenario tests. On top of the framework's
// GameHarness it searches the test's own layout fixtures first, writes the images the screens'
// buttons need to be touchable, records every effect, message and settings write with the frame
// it happened in, and taps or drags with queued touches as a child's finger would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/services/services.h"
#include "framework/screen_routes.h"
#include "test_support/game_harness.h"

namespace testing_support {

struct Heard {
    uint64_t frame;
    std::string what;  // an effect file, or "key=value" for a settings write
    bool loop = false; // an effect played looping
};

class PlaySession {
public:
    explicit PlaySession(const std::string& fixtureDir) : m_harness(optionsFor(fixtureDir)) {
        for (const char* image : {"btn-home.png", "btn-next.png", "btn-camera.png", "btn-sounfOn.png",
                                  "btn-soundOff.png", "tick.png"})
            m_harness.writePng(image, 60, 60);
        // One picture per activity of the table the harness installed.
        for (size_t i = 0; i < framework::ScreenRoutes::activities().size(); ++i)
            m_harness.writePng("sceneSelection/btns/" + std::to_string(i) + ".png", 200, 150);
        m_harness.writeParticleFile("clickingEffect.plist");
        m_harness.writeParticleFile("complitionExplosion.plist");
        engine::Services::audio().setObserver([this](const engine::AudioEvent& event) {
            if (event.kind == engine::AudioEvent::Kind::Effect) m_effects.push_back({frame(), event.file, event.loop});
        });
        engine::Services::settings().setObserver([this](const engine::SettingWrite& write) {
            std::string value;
            if (auto* b = std::get_if<bool>(&write.value)) value = *b ? "true" : "false";
            if (auto* i = std::get_if<int32_t>(&write.value)) value = std::to_string(*i);
            if (auto* s = std::get_if<std::string>(&write.value)) value = *s;
            m_settings.push_back({frame(), write.key + "=" + value});
        });
    }

    GameHarness& harness() { return m_harness; }
    static uint64_t frame() { return engine::Director::getInstance().getFrameCount(); }
    static int frames(float seconds) { return GameHarness::framesFor(seconds); }
    void step(int n = 1) { m_harness.step(n); }
    void advance(float seconds) { m_harness.advance(seconds); }

    void down(engine::Vec2 p, int id = 1) { queue(engine::EventTouch::Phase::Began, id, p); }
    void move(engine::Vec2 p, int id = 1) { queue(engine::EventTouch::Phase::Moved, id, p); }
    void up(engine::Vec2 p, int id = 1) { queue(engine::EventTouch::Phase::Ended, id, p); }
    void cancel(engine::Vec2 p, int id = 1) { queue(engine::EventTouch::Phase::Cancelled, id, p); }
    void tap(engine::Vec2 p) {
        down(p);
        up(p);
    }

    const std::vector<Heard>& effects() const { return m_effects; }
    const std::vector<Heard>& settingWrites() const { return m_settings; }
    std::vector<std::string> effectsSince(uint64_t frame) const {
        std::vector<std::string> files;
        for (const Heard& h : m_effects)
            if (h.frame >= frame) files.push_back(h.what);
        return files;
    }
    // Frames at which the file was played (prefix match when `prefix`).
    std::vector<uint64_t> framesOf(const std::string& file, bool prefix = false) const {
        std::vector<uint64_t> at;
        for (const Heard& h : m_effects)
            if (prefix ? h.what.rfind(file, 0) == 0 : h.what == file) at.push_back(h.frame);
        return at;
    }
    void forget() { m_effects.clear(); m_settings.clear(); }

    engine::Scene* runningScene() const { return engine::Director::getInstance().getRunningScene(); }
    std::string runningSceneName() const { return runningScene() ? runningScene()->getName() : ""; }

private:
    static GameHarness::Options optionsFor(const std::string& fixtureDir) {
        GameHarness::Options options;
        options.searchPaths = {fixtureDir};
        return options;
    }
    // One finger phase per frame, as a real finger cannot do two in one frame.
    void queue(engine::EventTouch::Phase phase, int id, engine::Vec2 p) {
        engine::Director::getInstance().getEventDispatcher().queueTouch(phase, id, p);
        step();
    }

    GameHarness m_harness;
    std::vector<Heard> m_effects;
    std::vector<Heard> m_settings;
};

}  // namespace testing_support
