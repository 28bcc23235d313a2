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
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (size_t i : it->second)
        if (!m_entries[i].dead && m_entries[i].key == key) return &m_entries[i];
    return nullptr;
}

void Scheduler::markDead(Entry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    ++m_dead;
}

void Scheduler::compact() {
    std::erase_if(m_entries, [](const Entry& x) { return x.dead; });
    m_dead = 0;
    m_byTarget.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) m_byTarget[m_entries[i].target].push_back(i);
}

// Outside an update a dead entry only costs a skip, so compaction waits until they are many.
void Scheduler::compactSoon() {
    if (!m_updating && m_dead > 32 && m_dead * 2 > m_entries.size()) compact();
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
    m_byTarget[target].push_back(m_entries.size());
    m_entries.push_back(std::move(e));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Entry* e = find(target, key)) {
        markDead(*e);
        compactSoon();
    }
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    for (size_t i : it->second) markDead(m_entries[i]);
    // Outside an update none of them is looked at again: the target's positions can go now.
    if (!m_updating) m_byTarget.erase(it);
    compactSoon();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key) != nullptr;
}

void Scheduler::pauseTarget(Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    for (size_t i : it->second) m_entries[i].paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    for (size_t i : it->second) m_entries[i].paused = false;
}

void Scheduler::removeAll() {
    m_entries.clear();
    m_byTarget.clear();
    m_dead = 0;
}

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
        if (last) markDead(e);
        RefPtr<Node> keep(e.target);
        Callback cb = e.callback;  // the call-back may unschedule itself or grow the vector
        cb(passed);
    }
    m_updating = false;
    if (m_dead > 0) compact();
}

}  // namespace engine
