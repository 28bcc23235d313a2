#include "scenes/policy.h"

#include "engine/actions/actions.h"
#include "settings/settings_keys.h"

bool Policy::init() {
    if (!loadAd::init()) return false;
    // The factory has emptied the texture cache already.
    writeLaunchSettings();
    return true;
}

void Policy::writeLaunchSettings() {
    using app::Settings;
    Settings::set(app::kScaleY, false);
    Settings::set(app::kAdData, 0);
    Settings::set(app::kTotalCoins, 20);
    Settings::set(app::kCurrentLevel, 0);
    Settings::set(app::kSoundState, true);
    Settings::set(app::kEffectState, true);
    Settings::set(app::kTouchState, true);
    Settings::set(app::kBannerAllowed, false);
    Settings::set(app::kStatus, false);
    // The first four once more: the launch has always written them twice, and the trace shows it.
    Settings::set(app::kScaleY, false);
    Settings::set(app::kAdData, 0);
    Settings::set(app::kTotalCoins, 20);
    Settings::set(app::kCurrentLevel, 0);
    Settings::set(app::kSound, true);
    Settings::set(app::kUseCase, 2);
    Settings::set(app::kLoad, 5);
    Settings::set(app::kShow, 1);
}

void Policy::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    runAction(engine::Sequence::create(engine::DelayTime::create(kHoldTime),
                                       engine::CallFunc::create([this] { openScreen(framework::Screen::Splash); })));
}
