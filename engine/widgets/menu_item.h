// MenuItem: an item of a Menu. The menu selects it while a touch that began on it is over it and
// activates it when that touch is released over it; activation calls the item's callback with the
// item as sender. A disabled item is neither selected nor activated.
// Depends on: engine/node (Node).
#pragma once

#include <functional>

#include "engine/node/node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static RefPtr<MenuItem> create(Callback callback = nullptr);
    const char* getTypeName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // Calls the callback when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    // The point, in world space, lies on the item's content rectangle.
    bool containsWorldPoint(Vec2 world) const;

protected:
    MenuItem();

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;  // set by selected/unselected, called by the menu
};

}  // namespace engine
