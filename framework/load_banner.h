// loadBanner: the first class of the screens' base chain, over the engine's layer. It asks the
// Java part for the banner advertisement and, once the banner's height is known, squeezes a screen
// vertically so that the banner (along the top edge) covers none of it.
//
// The banner state lives in the settings store: "bannerAllowed" (the main menu has been entered),
// "scaleY" (the Java part has reported a height) and "adData" (that height in device pixels). The
// bridge writes the last two when the height arrives; the screen that asked is not squeezed, every
// later bannered screen is.
// Diagnostics go to the debug log under the tag kLogTag.
// Depends on: engine/node (Layer), engine/director (view scale), bridge (messages, selectors),
// settings/settings_keys.h.
#pragma once

#include "engine/base/value.h"
#include "engine/node/layer.h"

class loadBanner : public engine::Layer {
public:
    // The debug-log tag of the screen framework.
    static constexpr const char* kLogTag = "game";

    // Every bannered screen calls this on itself while it initialises: with a known height it
    // shows the banner and squeezes `layer`; else, once banners are allowed, it requests one with
    // `layer` as the answer's target; else it does nothing at all.
    void setSceneScale(loadBanner* layer);
    // The main menu's play button: request a banner unless a height is known, else squeeze.
    void loadBannerAd(loadBanner* layer);
    // Sends the banner request and registers returnFromBanner (group "bannerSel") on the banner layer.
    void setScale();
    using engine::Node::setScale;  // the node's own setScale overloads stay callable
    // Selector of the banner answer. The bridge handles that answer itself, so this does nothing.
    void returnFromBanner(engine::Node* sender, const engine::Value* data);

    loadBanner* getBannerLayer() const { return m_bannerLayer; }

protected:
    loadBanner() = default;
    ~loadBanner() override;

    loadBanner* m_bannerLayer = nullptr;  // the layer the request was made for; not owned
};
