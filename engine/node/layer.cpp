/*
 * Builds a node of the design size and routes input events to its virtual hooks. Each listen
 * helper makes a listener whose callbacks capture the layer as a raw pointer, then passes it to
 * registerListener, which picks scene-graph or fixed priority. Fixed-priority listeners are also
 * remembered in the layer, because clean-up and destruction must take them out of the dispatcher
 * before that pointer goes stale.
 */
#include "engine/node/layer.h"

#include "engine/director/director.h"

namespace engine {

RefPtr<Layer> Layer::create() {
    RefPtr<Layer> layer(new Layer);
    return layer->init() ? layer : nullptr;
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    // As the anchor is ignored for position, this centre anchor only sets the pivot: the layer
    // scales and rotates about its middle.
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    setCascadeOpacityEnabled(false);
}

Layer::~Layer() { removeFixedListeners(); }

bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}
void Layer::onAcceleration(Acceleration*, Event*) {}

void Layer::registerListener(EventListener* listener, int fixedPriority) {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (fixedPriority == 0) {
        dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
    } else {
        dispatcher.addEventListenerWithFixedPriority(listener, fixedPriority);
        // Node removes listeners by target, and this one was registered without a target, so the
        // layer keeps a reference to remove it by.
        m_fixedListeners.emplace_back(listener);
    }
}

EventListenerTouchOneByOne* Layer::listenToTouches(bool swallow, int fixedPriority) {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    registerListener(listener, fixedPriority);
    return listener;  // kept alive by the dispatcher
}

EventListenerKeyboard* Layer::listenToKeys(int fixedPriority) {
    auto listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](KeyCode k, Event* e) { onKeyPressed(k, e); };
    listener->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    registerListener(listener, fixedPriority);
    return listener;
}

EventListenerAcceleration* Layer::listenToAcceleration(int fixedPriority) {
    auto listener =
        EventListenerAcceleration::create([this](Acceleration* a, Event* e) { onAcceleration(a, e); });
    registerListener(listener, fixedPriority);
    return listener;
}

void Layer::removeFixedListeners() {
    // Moving the list to a local first means a nested call during removal finds it empty, and a
    // repeated call does nothing.
    auto listeners = std::move(m_fixedListeners);
    m_fixedListeners.clear();
    for (auto& l : listeners) Director::getInstance().getEventDispatcher().removeEventListener(l.get());
}

void Layer::cleanup() {
    removeFixedListeners();
    Node::cleanup();
}

}  // namespace engine
