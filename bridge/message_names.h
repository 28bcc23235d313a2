// Every name spoken over the bridge: the envelope members, the messages the game sends and the
// answers it registers for, their parameter member and value, and the selector groups.
// Nothing else in the game spells these texts.
// Depends on: engine/base/value.h.
#pragma once

#include "engine/base/value.h"

namespace bridge::msg {

// Envelope members.
inline constexpr const char* kCallingMethodName = "calling_method_name";
inline constexpr const char* kCallingMethodParams = "calling_method_params";

// Sent by the game.
inline constexpr const char* kShowAd = "showAd";
inline constexpr const char* kHideAd = "hideAd";
inline constexpr const char* kLoadAdMobBanner = "loadAdMobBanner";
inline constexpr const char* kRequestAdMobInterstitial = "requestAdMobInterstitial";
inline constexpr const char* kLoadAdMobInterstitial = "loadAdMobInterstitial";
inline constexpr const char* kSavePhoto = "savePhoto";

// Answers from the Java part.
inline constexpr const char* kReturnFromBanner = "returnFromBanner";
inline constexpr const char* kReturnFromAD = "returnFromAD";
inline constexpr const char* kOnCloseReturn = "onCloseReturn";

// The one parameter member: in requests it holds kLoadAdMob; in an answer its presence makes the
// answer a banner-height answer, and its text is the height in device pixels.
inline constexpr const char* kBundleId = "bundleid";
inline constexpr const char* kLoadAdMob = "loadADMob";

// Selector groups.
inline constexpr const char* kGroupBannerSel = "bannerSel";
inline constexpr const char* kGroupAdSelectors = "AdSelectors";

// The parameters of every request that has any: {"bundleid": "loadADMob"}.
inline engine::Value loadAdMobParams() { return engine::Value(engine::ValueMap{{kBundleId, engine::Value(kLoadAdMob)}}); }

}  // namespace bridge::msg
