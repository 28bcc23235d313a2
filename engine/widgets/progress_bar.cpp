#include "engine/widgets/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace engine {

RefPtr<ProgressBar> ProgressBar::create(Node* image, float percentage) {
    RefPtr<ProgressBar> bar(new ProgressBar);
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setImage(image);
    bar->setPercentage(percentage);
    return bar;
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
}

void ProgressBar::setPercentage(float percentage) {
    if (!std::isfinite(percentage)) {
        Log::debug("engine", "ProgressBar::setPercentage: non-finite value refused");
        return;
    }
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressBar::getVisibleRect() const {
    const Size& size = getContentSize();
    return {0.0f, 0.0f, size.width * m_percentage / 100.0f, size.height};
}

}  // namespace engine
