// Policy: the first scene of every launch. It shows nothing and takes no input; it puts the stored
// settings into their launch state (coins 20, level 0, sound and effects on, no banner height,
// banners not yet allowed, interstitial rules 2/5/1) and, 0.4 s after its entry transition has
// finished, switches to the splash.
// Depends on: framework (loadAd, screen factory), settings/settings_keys.h; the splash through the
// screen routes.
#pragma once

#include "framework/load_ad.h"
#include "framework/screen_factory.h"

class Policy : public loadAd {
public:
    static constexpr const char* kScreenName = "Policy";
    // Time from the end of the entry transition to the switch to the splash.
    static constexpr float kHoldTime = 0.4f;

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<Policy>(); }
    static engine::RefPtr<Policy> create() { return framework::createScreen<Policy>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;

    // The launch writes, in their fixed order (the main menu and the tests rely on the values).
    static void writeLaunchSettings();

private:
    friend struct framework::ScreenFactory;
    Policy() = default;
};
