// Fuzz target: the scenario parser and the runner that plays its steps. A script that parses is
// played for at most a few thousand frames, its touches (any ids, overlapping, lifted in any
// order, cancelled, repeated) delivered by a real event dispatcher to three one-by-one listeners,
// and its `finger` lines taken by the window's finger-to-touch mapping. Checked: the parser either
// names the bad line or gives steps with finite, non-negative times; the runner never runs past its
// steps; every listener hears moves and one end (or cancel) only for the touches it claimed, each
// touch on its own; the window's fingers down at once have touch ids of their own, from 1.
// Depends on: host/scenario.h, host/scenario_runner.h, host/window_touches.h, engine/input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <map>
#include <set>

#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"
#include "fuzz/fuzz_support.h"
#include "host/scenario.h"
#include "host/scenario_runner.h"
#include "host/window_touches.h"

namespace {

// A listener that claims the touches that begin left of `claimLeftOf` and keeps track of them.
struct Claimer {
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    std::set<int> held;

    Claimer(engine::EventDispatcher& dispatcher, int priority, float claimLeftOf, bool swallow) {
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, claimLeftOf](engine::Touch* t, engine::Event*) {
            SLS_FUZZ_CHECK(!held.count(t->getId()));  // a second began is preceded by the old one's cancel
            if (t->getLocation().x >= claimLeftOf) return false;
            held.insert(t->getId());
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { SLS_FUZZ_CHECK(held.count(t->getId())); };
        auto end = [this](engine::Touch* t, engine::Event*) { SLS_FUZZ_CHECK(held.erase(t->getId()) == 1); };
        listener->onTouchEnded = end;
        listener->onTouchCancelled = end;
        dispatcher.addEventListenerWithFixedPriority(listener.get(), priority);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const host::ScenarioParse parsed = host::parseScenario(std::string(fuzz::asText(data, size)));
    if (!parsed.ok()) {
        SLS_FUZZ_CHECK(parsed.steps.empty());
        SLS_FUZZ_CHECK(parsed.error.rfind("line ", 0) == 0);
        return 0;
    }
    for (const host::ScenarioStep& step : parsed.steps) SLS_FUZZ_CHECK(std::isfinite(step.seconds) && step.seconds >= 0.0);
    host::ScenarioRunner::Hooks hooks;
    hooks.reply = [](const std::string&, const std::string&) {};
    hooks.raw = [](const std::string&) {};
    hooks.background = [] {};
    hooks.foreground = [] {};
    hooks.shot = [](const std::string&) {};
    hooks.dump = [](const std::string&) {};
    engine::EventDispatcher dispatcher;
    Claimer swallowing(dispatcher, -1, 480.0f, true), behind(dispatcher, 1, 800.0f, false), all(dispatcher, 2, 1e9f, false);
    hooks.touch = [&](int id, engine::Vec2 point, int phase) {
        dispatcher.queueTouch(static_cast<engine::EventTouch::Phase>(phase), id, point);
    };
    host::WindowTouches fingers([](engine::Vec2 window, engine::Vec2& design) {
        design = window;
        return window.x >= 96.0f;  // a bar at the left
    });
    std::map<int, bool> fingerDown;  // touch id -> down, as the mapping gives them
    hooks.finger = [&](const host::ScenarioStep& f) {
        SDL_Event e{};
        e.type = f.phase == 0 ? SDL_FINGERDOWN : f.phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
        e.tfinger.touchId = 1 + f.touch % 2;  // two devices
        e.tfinger.fingerId = f.touch;
        e.tfinger.x = f.from.x;
        e.tfinger.y = f.from.y;
        auto touch = fingers.translate(e, {960.0f, 640.0f});
        if (!touch) return;
        SLS_FUZZ_CHECK(touch->id >= 1);
        if (touch->phase == engine::EventTouch::Phase::Began) fingerDown[touch->id] = true;
        else SLS_FUZZ_CHECK(fingerDown[touch->id]);
        if (touch->phase == engine::EventTouch::Phase::Ended) fingerDown[touch->id] = false;
        size_t down = 0;
        for (const auto& [id, isDown] : fingerDown) down += isDown;
        SLS_FUZZ_CHECK(down == fingers.downCount());
    };
    hooks.key = [](bool) {};
    hooks.keyEdge = [](bool, bool) {};
    hooks.network = [](const host::ScenarioStep& answer) { SLS_FUZZ_CHECK(answer.number > 0); };
    host::ScenarioRunner runner(parsed.steps, hooks);
    for (int frame = 0; frame < 5000 && runner.beforeFrame(); ++frame) dispatcher.dispatchQueuedEvents(frame % 97 == 96);
    dispatcher.dispatchQueuedEvents(false);
    // Every listener holds only touches still down: a dropped frame (a transition) cancelled them all.
    dispatcher.dispatchQueuedEvents(true);
    SLS_FUZZ_CHECK(swallowing.held.empty() && behind.held.empty() && all.held.empty());
    return 0;
}
