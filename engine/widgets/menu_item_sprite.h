// MenuItemSprite: a menu item drawn with image nodes: the normal image, and optionally a selected
// image (shown while pressed) and a disabled image (shown while disabled); without them the normal
// image stands in. The images are children placed at the item's bottom-left corner; the item takes
// the normal image's size.
// Depends on: engine/widgets (MenuItem).
#pragma once

#include "engine/widgets/menu_item.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, Callback callback);
    static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, Node* disabled, Callback callback);
    const char* getTypeName() const override { return "MenuItemSprite"; }

    // Each replaces the current image (which is removed and cleaned up); null clears it.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal.get(); }
    Node* getSelectedImage() const { return m_selectedImage.get(); }
    Node* getDisabledImage() const { return m_disabled.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImagesVisibility();

    RefPtr<Node> m_normal;
    RefPtr<Node> m_selectedImage;
    RefPtr<Node> m_disabled;
};

}  // namespace engine
