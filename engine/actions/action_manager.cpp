// ActionManager: targets in insertion order, found through an index by target. Removals leave
// holes (a null target, a null action slot) that are compacted lazily: at the end of an update, or
// outside one when the holes outnumber the live entries. So removing every target one by one (a
// scene's teardown) is linear, and indices stay valid while actions run.
#include "engine/actions/action_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

#include "engine/node/node.h"

namespace engine {

ActionManager::TargetEntry* ActionManager::find(const Node* target) {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : &m_targets[it->second];
}

const ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : &m_targets[it->second];
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    TargetEntry* entry = find(target);
    if (!entry) {
        m_index[target] = m_targets.size();
        m_targets.push_back(TargetEntry{target, {}, paused});
        entry = &m_targets.back();
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetEntry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].get() != action) continue;
        RefPtr<Action> keep = entry->actions[i];
        // During an update the slot stays (as a hole) so that the update's indices hold.
        if (m_updating) {
            entry->actions[i] = nullptr;
        } else {
            entry->actions.erase(entry->actions.begin() + std::ptrdiff_t(i));
            // A target left with no action goes, as compaction would drop it: its next action
            // puts it at the end of the order again.
            if (std::none_of(entry->actions.begin(), entry->actions.end(), [](const RefPtr<Action>& a) { return bool(a); })) {
                entry->actions.clear();
                m_index.erase(entry->target);
                entry->target = nullptr;
                ++m_deadTargets;
            }
        }
        m_needsCompact = true;
        keep->stop();
        if (!m_updating) compactSoon();
        break;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    std::vector<RefPtr<Action>> actions;
    actions.swap(entry->actions);
    entry->target = nullptr;
    m_index.erase(target);
    ++m_deadTargets;
    m_needsCompact = true;
    for (auto& a : actions)
        if (a) a->stop();
    if (!m_updating) compactSoon();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (auto& slot : entry->actions) {
        if (slot && slot->getTag() == tag) {
            removeAction(slot.get());
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    std::vector<Action*> matching;
    for (auto& slot : entry->actions)
        if (slot && slot->getTag() == tag) matching.push_back(slot.get());
    for (Action* a : matching) removeAction(a);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetEntry* entry = find(target);
    if (!entry) return nullptr;
    for (auto& slot : entry->actions)
        if (slot && slot->getTag() == tag) return slot.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const RefPtr<Action>& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = find(target)) entry->paused = false;
}

void ActionManager::removeAll() {
    std::vector<TargetEntry> targets;
    targets.swap(m_targets);
    m_index.clear();
    m_deadTargets = 0;
    m_needsCompact = false;
    for (auto& entry : targets)
        for (auto& a : entry.actions)
            if (a) a->stop();
}

void ActionManager::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) {
        Log::warning("engine", "ActionManager: frame time refused, using 0");
        dt = 0.0f;
    }
    m_updating = true;
    // Targets and actions added during this update start stepping in the next frame.
    const size_t targetCount = m_targets.size();
    for (size_t t = 0; t < targetCount; ++t) {
        if (!m_targets[t].target || m_targets[t].paused) continue;
        RefPtr<Node> keepTarget(m_targets[t].target);
        const size_t actionCount = m_targets[t].actions.size();
        for (size_t i = 0; i < actionCount; ++i) {
            // Re-read the entry each time: an action may have appended targets (reallocation) or
            // removed this one.
            if (!m_targets[t].target || m_targets[t].paused) break;
            RefPtr<Action> action = m_targets[t].actions[i];
            if (!action) continue;
            action->step(dt);
            if (action->isDone() && m_targets[t].target && i < m_targets[t].actions.size() &&
                m_targets[t].actions[i].get() == action.get()) {
                m_targets[t].actions[i] = nullptr;
                m_needsCompact = true;
                action->stop();
            }
        }
    }
    m_updating = false;
    if (m_needsCompact) compact();
}

// Outside an update: a hole costs a skipped entry per frame until the next update compacts it, so
// only a tree of holes (many targets gone at once) is compacted at once.
void ActionManager::compactSoon() {
    if (m_deadTargets > 32 && m_deadTargets * 2 > m_targets.size()) compact();
}

void ActionManager::compact() {
    m_needsCompact = false;
    m_deadTargets = 0;
    std::vector<TargetEntry> kept;
    kept.reserve(m_targets.size());
    for (auto& entry : m_targets) {
        if (!entry.target) continue;
        std::erase_if(entry.actions, [](const RefPtr<Action>& a) { return !a; });
        if (entry.actions.empty()) continue;
        kept.push_back(std::move(entry));
    }
    m_targets.swap(kept);
    m_index.clear();
    for (size_t i = 0; i < m_targets.size(); ++i) m_index[m_targets[i].target] = i;
}

}  // namespace engine
