// Fuzz target: the scenario parser and the runner that plays its steps. A script that parses is
// played with hooks that do nothing, for at most a few thousand frames. Checked: the parser either
// names the bad line or gives steps with finite, non-negative times; the runner never runs past
// its steps.
// Depends on: host/scenario.h, host/scenario_runner.h.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/scenario.h"
#include "host/scenario_runner.h"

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
    hooks.touch = [](int, engine::Vec2, int) {};
    hooks.key = [](bool) {};
    hooks.keyEdge = [](bool, bool) {};
    hooks.network = [](const host::ScenarioStep& answer) { SLS_FUZZ_CHECK(answer.number > 0); };
    host::ScenarioRunner runner(parsed.steps, hooks);
    for (int frame = 0; frame < 5000 && runner.beforeFrame(); ++frame) {
    }
    return 0;
}
