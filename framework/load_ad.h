// loadAd: the last class of the screens' base chain; every screen derives from it. It adds the
// audio facade as a second base (so a screen calls playEffect and friends on itself) and the
// fields of the interstitial loading screen that covers an activity while an advertisement is
// prepared (defined in framework/load_ad.cpp; it needs the bridge and the settings catalogue, nothing
// of promotion/). Until a screen calls loadInterAd the fields stay as construction leaves them:
// null or zero.
// Depends on: framework (Animations, Music), engine (widgets, render).
#pragma once

#include "engine/math/vec2.h"
#include "framework/animations.h"
#include "framework/music.h"

namespace engine {
class Layer;
class Menu;
class Sprite;
class ProgressBar;
class ParticleSystem;
}  // namespace engine

class loadAd : public Animations, public Music {
public:
    // z-order of the loading screen in its host layer.
    static constexpr int kLoadingScreenZ = 16;

    // Puts the loading screen up over `hostLayer` (normally the screen itself; the screen's state
    // lives on the host, so another host is asked to do it) and disables `hostMenu` (may be null)
    // until the screen goes. Each activity calls it while it initialises.
    void loadInterAd(loadAd* hostLayer, engine::Menu* hostMenu);
    // Builds the screen on the host remembered by loadInterAd and schedules its course.
    void showImage();
    // Selectors of the Java part's answers (group "AdSelectors"), registered on the host layer.
    void returnFromAD(engine::Node* sender, const engine::Value* data);
    // The advertisement was closed: takes the screen down if it is still up.
    void onCloseReturn(engine::Node* sender, const engine::Value* data);

    bool isLoadingScreenUp() const { return m_adContainer != nullptr; }
    engine::Node* loadingScreen() const;
    engine::ProgressBar* loadingProgressBar() const { return m_adProgressBar; }

protected:
    loadAd() = default;
    ~loadAd() override = default;

    // ---- the interstitial loading screen; nodes are owned by the host layer's child tree
    engine::Layer* m_adHostLayer = nullptr;  // the activity that carries the screen
    engine::Menu* m_adHostMenu = nullptr;    // the activity's button menu; may stay null
    engine::Sprite* m_adContainer = nullptr;
    engine::Sprite* m_adTextBackground = nullptr;
    engine::Sprite* m_adPublisher = nullptr;
    engine::Sprite* m_adTitle = nullptr;
    engine::Sprite* m_adStrip = nullptr;
    engine::ProgressBar* m_adProgressBar = nullptr;
    engine::ParticleSystem* m_adTitleParticles = nullptr;
    engine::Vec2 m_adBarPosition;
    engine::Vec2 m_adTextBackgroundPosition;

private:
    // The steps of the screen's course; each is harmless once the screen is gone.
    void adShowCallback();
    void adFinishCallback(const char* logLine);
    void adRemovalCallback();
    void forgetLoadingScreen();
};
