// Splash: the second scene of every launch. It clears the promotion state of the previous run,
// starts the promotion fetch, plays the maker's logo animation with a particle burst and a jingle,
// shuts the HTTP client down 5 s after it starts running (so an unanswered promotion request is
// abandoned) and opens the main menu 1 s later, whether or not the downloads have finished.
// Two states: showing, and moving on (m_movingOn, set once by loadNextScene).
// Depends on: framework (loadAd, screen factory, screen routes), promotion (Promotion), engine
// (layout, particles, services, input), settings/settings_keys.h; the main menu through the routes.
#pragma once

#include "engine/layout/timeline.h"
#include "framework/load_ad.h"
#include "framework/screen_factory.h"

namespace engine {
class ParticleSystem;
}

class Splash : public loadAd {
public:
    static constexpr const char* kScreenName = "Splash";
    static constexpr const char* kLayoutFile = "splashLandQuillbrook.csb";
    static constexpr const char* kLogoAnimation = "timeLineSN";
    static constexpr const char* kParticleFile = "particles/onPodium.plist";
    static constexpr const char* kJingle = "allPubSounds/quill-tunes.mp3";
    // Counted on the layout node from the moment the scene runs.
    static constexpr float kShutdownTime = 5.0f;
    // From the end of the entry transition to the burst and the jingle.
    static constexpr float kJingleDelay = 1.0f;
    // From loadNextScene to the switch to the main menu.
    static constexpr float kMoveOnDelay = 1.0f;

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<Splash>(); }
    static engine::RefPtr<Splash> create() { return framework::createScreen<Splash>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // Moves on to the main menu once; later calls do nothing.
    void loadNextScene();

    // The promotion keys cleared at every launch, in their fixed order.
    static void resetPromotionSettings();

private:
    friend struct framework::ScreenFactory;
    Splash() = default;

    engine::Node* m_layout = nullptr;                 // owned by this layer's child list
    engine::RefPtr<engine::Timeline> m_timeline;      // run on m_layout
    engine::ParticleSystem* m_particles = nullptr;    // owned by this layer's child list
    bool m_movingOn = false;
};
