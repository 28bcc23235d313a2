/*
 * Requests a banner from the Java part, or squeezes a layer vertically once the banner's height is
 * stored. setSceneScale and loadBannerAd both choose between the two by the same stored flag. The
 * request path hands its layer to setScale through m_bannerLayer, which must therefore be set
 * first.
 */
#include "framework/load_banner.h"

#include "bridge/message_names.h"
#include "bridge/ndk_helper.h"
#include "bridge/send_message_with_params.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "settings/settings_keys.h"

loadBanner::~loadBanner() { m_bannerLayer = nullptr; }

void loadBanner::setSceneScale(loadBanner* layer) {
    const bool heightKnown = app::Settings::get(app::kScaleY);
    const bool bannerAllowed = app::Settings::get(app::kBannerAllowed);
    if (heightKnown) {
        SendMessageWithParams(bridge::msg::kShowAd, nullptr);
        engine::Director& director = engine::Director::getInstance();
        const float viewScaleY = director.getView().getScaleY();
        // Whole device pixels, the unit of the stored banner height: a view scale of 1.5 on 640
        // gives 960, and a 96-pixel banner then leaves a factor of 0.9.
        const int deviceHeight = static_cast<int>(viewScaleY * director.getWinSizeInPixels().height);
        const float bannerHeight = static_cast<float>(app::Settings::get(app::kAdData));
        engine::Log::debug(kLogTag, "ad size form java %f", static_cast<double>(bannerHeight));
        engine::Log::debug(kLogTag, "device scene height %d", deviceHeight);
        // A zero device height (no view yet) would divide by zero: nothing is squeezed then.
        const float scale = deviceHeight != 0 ? 1.0f - bannerHeight / static_cast<float>(deviceHeight) : 1.0f;
        engine::Log::debug(kLogTag, "scale of scene %f", static_cast<double>(scale));
        if (layer) {
            // Scaling about the bottom-left corner keeps the lower edge fixed, so the strip opens
            // at the top.
            layer->setAnchorPoint(engine::Vec2{0.0f, 0.0f});
            layer->setScaleY(scale);
        }
    } else if (bannerAllowed) {
        m_bannerLayer = layer;
        setScale();
    }
}

void loadBanner::loadBannerAd(loadBanner* layer) {
    if (!app::Settings::get(app::kScaleY)) {
        m_bannerLayer = layer;
        setScale();
    } else {
        setSceneScale(layer);
    }
}

void loadBanner::setScale() {
    const engine::Value params = bridge::msg::loadAdMobParams();
    SendMessageWithParams(bridge::msg::kLoadAdMobBanner, &params);
    // Clearing the group first leaves the newest layer as its only target, or none when the layer
    // is null.
    NDKHelper::RemoveSelectorsInGroup(bridge::msg::kGroupBannerSel);
    if (m_bannerLayer) {
        NDKHelper::AddSelector(bridge::msg::kGroupBannerSel, bridge::msg::kReturnFromBanner,
                               &loadBanner::returnFromBanner, m_bannerLayer);
    }
}

void loadBanner::returnFromBanner(engine::Node*, const engine::Value*) {}
