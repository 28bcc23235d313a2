// EventDispatcher: the one point where input events reach the game's listeners.
// PLACEHOLDER: the full dispatcher (touch, keyboard and accelerometer listeners with fixed and
// scene-graph priorities) replaces this file; the node tree relies only on the three calls below.
#pragma once

namespace engine {

class Node;

class EventDispatcher {
public:
    void pauseEventListenersForTarget(Node* target);
    void resumeEventListenersForTarget(Node* target);
    void removeEventListenersForTarget(Node* target);
    // Step 2 of the frame: delivers the input queued since the last frame, or drops it (transitions).
    void dispatchQueuedEvents(bool discard);
};

}  // namespace engine
