/*
 * Paints a placeholder banner strip and advertisement from the Java part's flags, which it reads
 * afresh at each draw and never changes. The constructor makes the two texts as child labels;
 * draw() fills the rectangles, then shows, hides and places the labels to match. A label that
 * could not be made is skipped, and its rectangle is still drawn.
 */
#include "host/java_part_overlay.h"

#include "engine/director/director.h"
#include "engine/render/label.h"
#include "engine/render/renderer.h"
#include "host/desktop_java_part.h"

namespace host {
namespace {
constexpr const char* kOverlayFont = "fonts/ARLRDBD_0.TTF";
}

engine::RefPtr<JavaPartOverlay> JavaPartOverlay::create(const DesktopJavaPart& java) {
    return engine::RefPtr<JavaPartOverlay>(new JavaPartOverlay(java));
}

// Keeps a reference, so the Java part must outlive the overlay.
JavaPartOverlay::JavaPartOverlay(const DesktopJavaPart& java) : m_java(java) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    setContentSize(win);
    if (auto banner = engine::Label::createWithTTF("banner advertisement", kOverlayFont, 18)) {
        m_bannerText = banner.get();
        addChild(banner);
    }
    if (auto advert = engine::Label::createWithTTF("advertisement - click to close", kOverlayFont, 32)) {
        advert->setPosition(win.width / 2.0f, win.height / 2.0f);
        m_advertText = advert.get();
        addChild(advert);
    }
}

void JavaPartOverlay::draw(engine::Renderer& renderer, const engine::DrawContext& context) {
    const engine::Director& director = engine::Director::getInstance();
    const engine::Size win = director.getWinSize();
    // The banner's height is in device pixels; the overlay draws in design units.
    const float bannerHeight = DesktopJavaPart::kBannerHeightPixels / director.getView().getScaleY();
    // The advertisement covers the whole area, so the banner gives way to it and returns
    // afterwards if still shown.
    const bool banner = m_java.isBannerShown() && !m_java.isAdvertShown();
    if (banner)
        renderer.drawSolidRect({0.0f, win.height - bannerHeight, win.width, bannerHeight}, context.toFrame,
                               {60, 60, 70, 235});
    if (m_java.isAdvertShown())
        renderer.drawSolidRect({0.0f, 0.0f, win.width, win.height}, context.toFrame, {30, 30, 40, 255});
    // Placed at each draw because the strip's height follows the view's scale: 50 pixels at a
    // scale of 2 are 25 units.
    if (m_bannerText) {
        m_bannerText->setVisible(banner);
        m_bannerText->setPosition(win.width / 2.0f, win.height - bannerHeight / 2.0f);
    }
    if (m_advertText) m_advertText->setVisible(m_java.isAdvertShown());
}

}  // namespace host
