// Scheduler: per-node call-backs, every frame (update) or at an interval, with a repeat count and a
// first delay. Like actions, a node's schedules are paused while it is not running and end at
// clean-up. Intervals are measured in game time; an interval call-back fires in the first frame
// whose time reaches its due time, at most once per frame.
// Entries run in the order they were scheduled. They are found through an index by target, and
// removed ones are compacted lazily (at the end of an update, or when they outnumber the live
// ones), so a scene's teardown, which unschedules node after node, is linear.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    void schedule(Node* target, Callback callback, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAll();

    // Engine-level call-backs not tied to a node (the director's own, tests).
    void scheduleGlobal(Callback callback, const std::string& key, float interval);
    void unscheduleGlobal(const std::string& key);

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;  // null for a global entry
        std::string key;
        Callback callback;
        double interval = 0.0;
        double elapsed = 0.0;
        double delay = 0.0;
        unsigned repeat = 0;  // extra calls after the first; 0xffffffff = forever
        unsigned calls = 0;
        bool paused = false;
        bool dead = false;
    };
    Entry* find(const Node* target, const std::string& key);
    void markDead(Entry& entry);
    void compact();
    void compactSoon();

    std::vector<Entry> m_entries;
    // Positions in m_entries of each target's entries (dead ones included until compaction).
    std::unordered_map<const Node*, std::vector<size_t>> m_byTarget;
    size_t m_dead = 0;
    bool m_updating = false;
};

}  // namespace engine
