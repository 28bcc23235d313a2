// ActionManager: runs the actions of every node, in the order they were started, once per frame.
// A node's actions are paused while the node is not in the running scene (or is paused), and end
// when the node is cleaned up. Actions may add, stop or remove actions and nodes from inside a
// step; the manager keeps every action and target alive for the duration of its step.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/actions/action.h"

namespace engine {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAll();

    void update(float dt);

private:
    struct TargetEntry {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    TargetEntry* find(const Node* target);
    const TargetEntry* find(const Node* target) const;
    void compact();
    void compactSoon();

    // Insertion order of targets is kept so that actions run in a stable order frame after frame.
    std::vector<TargetEntry> m_targets;
    std::unordered_map<const Node*, size_t> m_index;
    bool m_updating = false;
    size_t m_deadTargets = 0;  // entries whose target was removed, not yet compacted
    bool m_needsCompact = false;
};

}  // namespace engine
