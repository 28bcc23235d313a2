// Button: a widget drawn with image nodes: normal, and optionally pressed (while a touch is over
// it) and disabled; without them the normal image stands in. The images are children placed at the
// button's bottom-left corner and the button takes the normal image's size. Touch is on at creation.
// Depends on: engine/widgets (Widget).
#pragma once

#include <string>

#include "engine/widgets/widget.h"

namespace engine {

class Button : public Widget {
public:
    static RefPtr<Button> create(Node* normal = nullptr, Node* pressed = nullptr, Node* disabled = nullptr);
    // Sprites from image files; an empty name means no such image.
    static RefPtr<Button> create(const std::string& normalFile, const std::string& pressedFile = "",
                                 const std::string& disabledFile = "");
    const char* getTypeName() const override { return "Button"; }

    // Each replaces the current image (removed and cleaned up); null clears it.
    void setNormalImage(Node* image);
    void setPressedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal.get(); }
    Node* getPressedImage() const { return m_pressed.get(); }
    Node* getDisabledImage() const { return m_disabled.get(); }
    // The image on show now.
    Node* getShownImage() const;

protected:
    Button();
    void onPressStateChanged() override { updateImagesVisibility(); }
    void onEnabledChanged() override { updateImagesVisibility(); }

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImagesVisibility();

    RefPtr<Node> m_normal;
    RefPtr<Node> m_pressed;
    RefPtr<Node> m_disabled;
};

}  // namespace engine
