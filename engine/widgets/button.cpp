/*
 * Keeps up to three image nodes as children of one widget and shows at most one at a time. The
 * setters go through replaceImage, which swaps the child and then recomputes visibility. Changes
 * of press or enabled state rerun only that last step.
 */
#include "engine/widgets/button.h"

#include "engine/render/sprite.h"

namespace engine {

RefPtr<Button> Button::create(Node* normal, Node* pressed, Node* disabled) {
    RefPtr<Button> button(new Button);
    button->setNormalImage(normal);
    button->setPressedImage(pressed);
    button->setDisabledImage(disabled);
    return button;
}

RefPtr<Button> Button::create(const std::string& normalFile, const std::string& pressedFile,
                              const std::string& disabledFile) {
    // The returned references are temporaries that live until the inner create returns, by which
    // time the slots hold their own.
    auto load = [](const std::string& file) { return file.empty() ? nullptr : RefPtr<Node>(Sprite::create(file)); };
    return create(load(normalFile), load(pressedFile), load(disabledFile));
}

Button::Button() { setTouchEnabled(true); }

void Button::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    if (slot) removeChild(slot, true);
    // The slot takes its reference before the image leaves its old parent, which may hold the only
    // other one.
    slot = image;
    if (image) {
        image->removeFromParentAndCleanup(false);
        image->setAnchorPoint({0.0f, 0.0f});
        image->setPosition(0.0f, 0.0f);
        addChild(image);
    }
    updateImagesVisibility();
}

void Button::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
    // Clearing the image keeps the last size.
    if (image) setContentSize(image->getContentSize());
}

void Button::setPressedImage(Node* image) { replaceImage(m_pressed, image); }
void Button::setDisabledImage(Node* image) { replaceImage(m_disabled, image); }

Node* Button::getShownImage() const {
    if (!isEnabled() && m_disabled) return m_disabled.get();
    if (isEnabled() && isHighlighted() && m_pressed) return m_pressed.get();
    return m_normal.get();
}

void Button::updateImagesVisibility() {
    Node* shown = getShownImage();
    for (Node* image : {m_normal.get(), m_pressed.get(), m_disabled.get()})
        if (image) image->setVisible(image == shown);
}

}  // namespace engine
