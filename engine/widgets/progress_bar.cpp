/*
 * Shows a share of an image by narrowing a sprite's texture rectangle. setImage remembers the
 * whole rectangle, and both it and setPercentage end in cutImage, so either may come first. An
 * image that is not a sprite is left uncut.
 */
#include "engine/widgets/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/sprite.h"

namespace engine {

RefPtr<ProgressBar> ProgressBar::create(Node* image, float percentage) {
    RefPtr<ProgressBar> bar(new ProgressBar);
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setImage(image);
    bar->setPercentage(percentage);
    return bar;
}

RefPtr<ProgressBar> ProgressBar::create(const std::string& imageFile, float percentage) {
    return create(Sprite::create(imageFile), percentage);
}

void ProgressBar::setImage(Node* image) {
    if (m_image.get() == image) return;
    if (m_image) removeChild(m_image, true);
    m_image = image;
    if (!image) return;
    image->removeFromParentAndCleanup(false);
    image->setAnchorPoint({0.0f, 0.0f});
    image->setPosition(0.0f, 0.0f);
    addChild(image);
    setContentSize(image->getContentSize());
    if (auto* sprite = dynamic_cast<Sprite*>(image)) m_fullTextureRect = sprite->getTextureRect();
    cutImage();
}

void ProgressBar::cutImage() {
    auto* sprite = dynamic_cast<Sprite*>(m_image.get());
    if (!sprite || sprite->isTextureRectRotated()) return;
    // Each cut starts from the whole rectangle, so cuts do not pile up: a width of 200 gives 100
    // at 50 percent and then 50 at 25 percent, not 25.
    Rect rect = m_fullTextureRect;
    rect.size.width *= m_percentage / 100.0f;
    sprite->setTextureRect(rect);
}

void ProgressBar::setPercentage(float percentage) {
    // A NaN would pass through std::clamp unchanged and spoil the rectangle.
    if (!std::isfinite(percentage)) {
        Log::warning("engine", "ProgressBar::setPercentage: non-finite value refused");
        return;
    }
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
    cutImage();
}

Rect ProgressBar::getVisibleRect() const {
    const Size& size = getContentSize();
    return {0.0f, 0.0f, size.width * m_percentage / 100.0f, size.height};
}

}  // namespace engine
