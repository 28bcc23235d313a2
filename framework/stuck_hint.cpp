// StuckHint: the wait for a stuck child, counted frame by frame on the host.
#include "framework/stuck_hint.h"

#include "engine/node/node.h"

namespace framework {
namespace {
constexpr const char* kHintScheduleKey = "framework.stuckHint";
// Game time adds up a frame at a time; eight seconds are reached within this.
constexpr double kHintTimeEpsilon = 1e-6;

StuckHint::Observer& observer() {
    static StuckHint::Observer o;
    return o;
}
}  // namespace

void StuckHint::setObserver(Observer o) { observer() = std::move(o); }

void StuckHint::start(engine::Node* host, std::string scene, Source source) {
    stop();
    if (!host || !source.waiting || !source.step || !source.give) return;
    m_host = host;
    m_scene = std::move(scene);
    m_source = std::move(source);
    m_step = m_source.step();
    m_waited = 0.0;
    m_given = false;
    m_host->schedule([this](float dt) { tick(dt); }, kHintScheduleKey);
}

void StuckHint::stop() {
    if (m_host) m_host->unschedule(kHintScheduleKey);
    m_host = nullptr;
}

void StuckHint::childActed() { m_waited = 0.0; }

void StuckHint::tick(float dt) {
    const int step = m_source.step();
    if (step != m_step) {
        m_step = step;
        m_waited = 0.0;
        m_given = false;
    }
    if (m_given || !m_source.waiting()) {
        m_waited = 0.0;
        return;
    }
    m_waited += dt;
    if (m_waited + kHintTimeEpsilon < kStuckSeconds) return;
    m_given = true;
    m_waited = 0.0;
    if (observer()) observer()(m_scene, m_step);
    m_source.give();
}

}  // namespace framework
