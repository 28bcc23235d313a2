// JavaPartOverlay: what the desktop Java part shows over the game in a window: a placeholder banner
// strip along the top edge while the banner is shown, and a placeholder full-window advertisement
// while an interstitial is up. Drawn by the renderer above the scene (Renderer::setOverlay).
#pragma once

#include "engine/node/node.h"

namespace host {

class DesktopJavaPart;

class JavaPartOverlay : public engine::Node {
public:
    static engine::RefPtr<JavaPartOverlay> create(const DesktopJavaPart& java);
    const char* getTypeName() const override { return "JavaPartOverlay"; }
    void draw(engine::Renderer& renderer, const engine::DrawContext& context) override;

private:
    explicit JavaPartOverlay(const DesktopJavaPart& java);

    const DesktopJavaPart& m_java;
    engine::Node* m_bannerText = nullptr;
    engine::Node* m_advertText = nullptr;
};

}  // namespace host
