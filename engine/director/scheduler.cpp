#include "engine/director/scheduler.h"

#include <algorithm>

#include "engine/node/node.h"

namespace engine {
namespace {
// Tolerance for comparing accumulated frame times with due times: 12 steps of 1/30 s must reach 0.4 s.
constexpr double kTimeEpsilon = 1e-6;
constexpr unsigned kForever = 0xffffffffu;
}  // namespace

Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) {
    for (auto& e : m_entries)
        if (!e.dead && e.target == target && e.key == key) return &e;
    return nullptr;
}

void Scheduler::schedule(Node* target, Callback callback, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (Entry* existing = find(target, key)) {
        // Rescheduling a key replaces its timing, as a user of the schedule expects.
        existing->callback = std::move(callback);
        existing->interval = std::max(0.0f, interval);
        existing->delay = std::max(0.0f, delay);
        existing->repeat = repeat;
        existing->elapsed = 0.0;
        existing->calls = 0;
        return;
    }
    Entry e;
    e.target = target;
    e.key = key;
    e.callback = std::move(callback);
    e.interval = std::max(0.0f, interval);
    e.delay = std::max(0.0f, delay);
    e.repeat = repeat;
    e.paused = paused;
    m_entries.push_back(std::move(e));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Entry* e = find(target, key)) {
        e->dead = true;
        if (!m_updating) std::erase_if(m_entries, [](const Entry& x) { return x.dead; });
    }
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& e : m_entries)
        if (e.target == target) e.dead = true;
    if (!m_updating) std::erase_if(m_entries, [](const Entry& x) { return x.dead; });
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return !e.dead && e.target == target && e.key == key; });
}

void Scheduler::pauseTarget(Node* target) {
    for (auto& e : m_entries)
        if (e.target == target) e.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (auto& e : m_entries)
        if (e.target == target) e.paused = false;
}

void Scheduler::removeAll() { m_entries.clear(); }

void Scheduler::scheduleGlobal(Callback callback, const std::string& key, float interval) {
    schedule(nullptr, std::move(callback), key, interval, kForever, 0.0f, false);
}

void Scheduler::unscheduleGlobal(const std::string& key) { unschedule(nullptr, key); }

void Scheduler::update(float dt) {
    m_updating = true;
    const size_t count = m_entries.size();  // entries added now start next frame
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].dead || m_entries[i].paused) continue;
        Entry& e = m_entries[i];
        e.elapsed += dt;
        const double due = (e.calls == 0 ? e.delay : 0.0) + e.interval;
        if (e.elapsed + kTimeEpsilon < due) continue;
        const float passed = static_cast<float>(e.elapsed);
        // An every-frame entry starts each frame afresh; an interval entry carries its overshoot.
        e.elapsed = due > 0.0 ? std::max(0.0, e.elapsed - due) : 0.0;
        const bool last = e.repeat != kForever && e.calls >= e.repeat;
        ++e.calls;
        if (last) e.dead = true;
        RefPtr<Node> keep(e.target);
        Callback cb = e.callback;  // the call-back may unschedule itself or grow the vector
        cb(passed);
    }
    m_updating = false;
    std::erase_if(m_entries, [](const Entry& x) { return x.dead; });
}

}  // namespace engine
