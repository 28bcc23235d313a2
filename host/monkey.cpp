#include "host/monkey.h"

#include <random>

namespace host {

std::vector<ScenarioStep> makeMonkeySteps(int count, unsigned long seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    // Integer draws only: distributions over reals are not the same across standard libraries.
    auto draw = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    auto point = [&] { return engine::Vec2{static_cast<float>(draw(0, 959)), static_cast<float>(draw(0, 639))}; };
    std::vector<ScenarioStep> steps;
    using K = ScenarioStep::Kind;
    for (int i = 0; i < count; ++i) {
        ScenarioStep s;
        int kind = draw(0, 19);
        if (kind < 14) {
            s.kind = K::Tap;
            s.from = point();
        } else if (kind < 19) {
            s.kind = K::Drag;
            s.from = point();
            s.to = point();
            s.seconds = draw(1, 20) / 30.0;
        } else {
            s.kind = K::KeyBack;
        }
        steps.push_back(s);
        ScenarioStep pause;
        pause.kind = K::Wait;
        pause.seconds = draw(1, 45) / 30.0;
        steps.push_back(pause);
    }
    return steps;
}

}  // namespace host
