// Menu: a layer holding menu items, with one touch listener (scene-graph priority, swallowing) for
// all of them. A touch that begins on an enabled, visible item claims the item: it shows selected
// while the touch is over it, and is activated when the touch is released over it. A touch that
// begins elsewhere, on a disabled menu, or on a menu hidden through itself or an ancestor is not
// claimed and passes on to the listeners below.
// Like the items of a mature engine's menu, the menu's origin starts at the centre of the screen;
// set its position to (0, 0) to place items in screen coordinates.
// Depends on: engine/node (Layer), engine/widgets (MenuItem), engine/input.
#pragma once

#include <vector>

#include "engine/node/layer.h"
#include "engine/widgets/menu_item.h"

namespace engine {

class Menu : public Layer {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(const std::vector<MenuItem*>& items);
    const char* getTypeName() const override { return "Menu"; }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The item a touch is on now, if any.
    MenuItem* getTrackedItem() const { return m_tracked.get(); }

    void onEnter() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Menu();

private:
    MenuItem* itemAt(Vec2 world) const;
    bool isShownInTree() const;

    bool m_enabled = true;
    RefPtr<MenuItem> m_tracked;  // the item the current touch began on
    int m_trackedTouch = -1;
    EventListenerTouchOneByOne* m_listener = nullptr;  // owned by the dispatcher while registered
};

}  // namespace engine
