/*
 * Routes one touch at a time to the item it began on. onTouchBegan picks the front-most usable
 * item and stores it with the touch id; the move, end and cancel handlers ignore a touch with
 * another id. Ending or cancelling clears both, which lets the next touch be claimed.
 */
#include "engine/widgets/menu.h"

#include <algorithm>

#include "engine/director/director.h"

namespace engine {

RefPtr<Menu> Menu::create() { return RefPtr<Menu>(new Menu); }

RefPtr<Menu> Menu::create(const std::vector<MenuItem*>& items) {
    RefPtr<Menu> menu = create();
    for (MenuItem* item : items) menu->addChild(item);
    return menu;
}

Menu::Menu() {
    const Size win = Director::getInstance().getWinSize();
    setPosition(win.width / 2.0f, win.height / 2.0f);
    setCascadeOpacityEnabled(true);
}

void Menu::onEnter() {
    // A clean-up ends the listener; a menu that is shown again gets a new one.
    if (!m_listener || !m_listener->isRegistered()) m_listener = listenToTouches(true);
    Layer::onEnter();
}

bool Menu::isShownInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Works on a sorted copy of the children: for (z, arrival) pairs (0, 1), (0, 2) and (1, 0) it
// tests (1, 0), then (0, 2), then (0, 1). Hidden or disabled items are skipped, so one behind them
// can be hit.
MenuItem* Menu::itemAt(Vec2 world) const {
    std::vector<Node*> children;
    for (const auto& c : getChildren()) children.push_back(c.get());
    std::stable_sort(children.begin(), children.end(), [](Node* a, Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() > b->getLocalZOrder();
        return a->getOrderOfArrival() > b->getOrderOfArrival();  // front-most first
    });
    for (Node* c : children) {
        auto* item = dynamic_cast<MenuItem*>(c);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (m_tracked || !m_enabled || !isShownInTree()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    m_tracked = item;
    m_trackedTouch = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!m_tracked || touch->getId() != m_trackedTouch) return;
    // An item disabled during the touch counts as not over, so the next move unselects it.
    bool over = m_tracked->isEnabled() && m_tracked->containsWorldPoint(touch->getLocation());
    if (over && !m_tracked->isSelected()) m_tracked->selected();
    if (!over && m_tracked->isSelected()) m_tracked->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!m_tracked || touch->getId() != m_trackedTouch) return;
    // Tracking ends before the callback runs, and this local reference keeps the item alive
    // through it.
    RefPtr<MenuItem> item = std::move(m_tracked);
    m_tracked = nullptr;
    m_trackedTouch = -1;
    // Read before unselected(), which clears the flag tested here.
    bool over = item->isSelected() && item->containsWorldPoint(touch->getLocation());
    item->unselected();
    if (over && m_enabled) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!m_tracked || touch->getId() != m_trackedTouch) return;
    RefPtr<MenuItem> item = std::move(m_tracked);
    m_tracked = nullptr;
    m_trackedTouch = -1;
    item->unselected();
}

}  // namespace engine
