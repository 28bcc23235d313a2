// ScenarioRunner: plays a parsed scenario against the game, one host tick (one frame) at a time.
// Input steps are queued on the engine's event dispatcher, so they are delivered at the fixed
// dispatch point of the next frame; everything else goes through the hooks the program gives.
// Timing: `wait S` lets round(S × 30) frames run; `tap` is down in one frame and up in the next;
// `drag` is down, then one move per frame over S seconds (at least one), then up in the frame after.
// Every touch step names its touch (0 unless the line gives an id).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/scenario.h"

namespace host {

class ScenarioRunner {
public:
    struct Hooks {
        std::function<void(const std::string& name, const std::string& paramsJson)> reply;
        std::function<void(const std::string& text)> raw;
        std::function<void()> background;
        std::function<void()> foreground;
        std::function<void(const std::string& file)> shot;
        std::function<void(const std::string& file)> dump;
        std::function<void(int id, engine::Vec2 point, int phase)> touch;  // phase as EventTouch::Phase
        std::function<void(const ScenarioStep& finger)> finger;   // Finger: the platform's finger event
        std::function<void(bool backspace)> key;                  // a press and release
        std::function<void(bool backspace, bool pressed)> keyEdge;  // only one of the two
        std::function<void(const ScenarioStep& answer)> network;   // Http, Download*: a recorded answer
    };

    // Hands out the steps one at a time, nothing at the end: the runner holds one step (and a
    // gesture in progress) at a time, so a script or a monkey run of any length costs no memory.
    using StepSource = std::function<std::optional<ScenarioStep>()>;

    ScenarioRunner(StepSource source, Hooks hooks, int framesPerSecond = 30);
    ScenarioRunner(std::vector<ScenarioStep> steps, Hooks hooks, int framesPerSecond = 30);

    // Runs the steps due before the next frame. Returns false once the scenario is over (its last
    // step done, or `quit`); the frame after the last step still runs.
    bool beforeFrame();
    bool quitRequested() const { return m_quit; }

private:
    void executeNext();
    bool hasNext();

    StepSource m_source;
    std::optional<ScenarioStep> m_pending;  // the next step, taken from the source ahead
    bool m_sourceEnded = false;
    Hooks m_hooks;
    int m_fps;
    long m_remaining = 0;  // frames to let run before the next step
    // A drag or tap in progress: moves still to send, then the release.
    std::optional<ScenarioStep> m_gesture;
    long m_gestureMoves = 0;
    long m_gestureDone = 0;
    bool m_quit = false;
};

}  // namespace host
