// loadAd: the last class of the screens' base chain; every screen derives from it. It adds the
// audio facade as a second base (so a screen calls playEffect and friends on itself) and the
// fields of the interstitial loading screen that covers an activity while an advertisement is
// prepared (defined in framework/load_ad.cpp; it needs the bridge and the settings catalogue, nothing
// of promotion/). Until a screen calls loadInterAd the fields stay as construction leaves them:
// null or zero.
// While the screen is up it is a cover: every touch that begins is kept by it (the screen under it
// hears neither the touch nor its end; one tap, one action), and so is every key but the back keys
// (back and backspace, which keep their meaning: the exit dialog's). Whatever lies above it (the
// exit dialog) still comes first.
// Depends on: framework (Animations, Music), engine (widgets, render, input).
#pragma once

#include <functional>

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
    // The debug line written when the screen has been taken down.
    static constexpr const char* kLoadingScreenDownLine = "loading screen down";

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
    // Runs `then` once the loading screen has been taken down (the advertisement closed, or the
    // screen's own course ended), or at once when none is up. One call-back waits at a time: a
    // second replaces the first. It never runs if the screen leaves with its host.
    void whenLoadingScreenGone(std::function<void()> then);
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
    void keepInputUnderCover();
    void loadingScreenGone();

    std::function<void()> m_whenLoadingScreenGone;
};
