// loadAd: the last class of the screens' base chain; every screen derives from it. It adds the
// audio facade as a second base (so a screen calls playEffect and friends on itself) and the
// fields of the interstitial loading screen that covers an activity while an advertisement is
// prepared. The loading screen's operations are added with the promotion work; until then the
// fields stay as construction leaves them: null or zero.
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
};
