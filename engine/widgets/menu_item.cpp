#include "engine/widgets/menu_item.h"

namespace engine {

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    RefPtr<MenuItem> item(new MenuItem);
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    RefPtr<MenuItem> keep(this);   // the callback may remove the item from the tree
    Callback callback = m_callback;  // ... or replace the callback while it runs
    callback(this);
}

void MenuItem::selected() { m_selected = true; }
void MenuItem::unselected() { m_selected = false; }
void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

bool MenuItem::containsWorldPoint(Vec2 world) const {
    const Size& size = getContentSize();
    return Rect{0.0f, 0.0f, size.width, size.height}.containsPoint(convertToNodeSpace(world));
}

}  // namespace engine
