#include "engine/input/event_dispatcher.h"

namespace engine {

void EventDispatcher::pauseEventListenersForTarget(Node*) {}
void EventDispatcher::resumeEventListenersForTarget(Node*) {}
void EventDispatcher::removeEventListenersForTarget(Node*) {}
void EventDispatcher::dispatchQueuedEvents(bool) {}

}  // namespace engine
