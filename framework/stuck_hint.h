// StuckHint: help for a child who is stuck. While the screen waits for the child (its touch gate
// open, its task not done) and nothing has moved it on for kStuckSeconds, the screen is asked to
// give its hint once: say the current step's prompt again and show the tutorial hand on the current
// tool. Then nothing more for that step; a new step, or the child touching the screen, starts the
// wait again (and a new step may be hinted in its turn). Every hint is reported to the observer (the
// program's trace: `hint` with the scene and the step).
// The wait is counted in game time by a schedule on the host node, so it pauses and ends with the
// host's schedules, and a run is the same on every replay. Main thread only.
// Depends on: engine (node, scheduler).
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace framework {

class StuckHint {
public:
    static constexpr double kStuckSeconds = 8.0;

    using Observer = std::function<void(const std::string& scene, int step)>;
    static void setObserver(Observer observer);

    // What the screen tells about itself, asked every frame.
    struct Source {
        std::function<bool()> waiting;  // the gate is open and the screen waits for the child
        std::function<int()> step;      // the step it waits for; another value is progress
        std::function<void()> give;     // say the prompt again, show the hand
    };

    // Starts watching on `host` (replacing an earlier watch); `scene` names the screen in reports.
    void start(engine::Node* host, std::string scene, Source source);
    void stop();
    // The child touched the screen: the wait starts again (the step's hint stays given).
    void childActed();
    // The seconds waited so far for the current step, and whether its hint has been given.
    double waited() const { return m_waited; }
    bool given() const { return m_given; }

private:
    void tick(float dt);

    engine::Node* m_host = nullptr;
    std::string m_scene;
    Source m_source;
    double m_waited = 0.0;
    int m_step = 0;
    bool m_given = false;
};

}  // namespace framework
