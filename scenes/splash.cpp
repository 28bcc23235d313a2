/*
 * Runs the logo screen on two independent clocks. init starts the promotion fetch and a 5 s
 * countdown on the layout node, while the end of the entry transition starts the logo, the burst
 * and the jingle. The countdown shuts HTTP down and calls loadNextScene, whose flag lets the move
 * to the main menu be scheduled only once.
 */
#include "scenes/splash.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/layout/layout_reader.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "framework/screen_parts.h"
#include "promotion/promotion.h"
#include "settings/settings_keys.h"

bool Splash::init() {
    if (!loadAd::init()) return false;
    // Must come before callForLinks below, or it could wipe what the new fetch has stored.
    resetPromotionSettings();

    engine::RefPtr<engine::ParticleSystem> particles = engine::ParticleSystem::create(kParticleFile);
    particles->setPosition(480.0f, 270.0f);
    addChild(particles, 6);
    // Holds the burst back until resetSystem restarts it together with the jingle.
    particles->stopSystem();
    m_particles = particles.get();

    engine::RefPtr<engine::Node> layout = engine::LayoutReader::createNode(kLayoutFile);
    m_timeline = engine::LayoutReader::createTimeline(kLayoutFile);
    layout->setPosition(framework::kDesignCentre);
    layout->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    addChild(layout, 0);
    m_layout = layout.get();
    m_layout->runAction(m_timeline);
    // The logo waits on its first frame until the entry transition has finished.
    m_timeline->gotoFrameAndPause(0);

    Promotion::instance()->callForLinks();

    m_layout->runAction(engine::Sequence::create(engine::DelayTime::create(kShutdownTime), engine::CallFunc::create([this] {
        // If the move has already begun, the HTTP client is left running and nothing more is
        // scheduled.
        if (m_movingOn) return;
        engine::Services::http().shutdown();
        loadNextScene();
    })));
    return true;
}

void Splash::resetPromotionSettings() {
    using app::Settings;
    Settings::set(app::kRulesMetaResponce, "NULL");
    Settings::set(app::kRulesExitMetaResponce, "NULL");
    Settings::set(app::kExitImagePath, "NULL");
    Settings::set(app::kAdImagePath, "NULL");
    Settings::set(app::kNewImagePath, "NULL");
    Settings::set(app::kLaodingImages, true);
    Settings::set(app::kDownloadAdImageComplete, false);
    Settings::set(app::kDownloadExitImageComplete, false);
    Settings::set(app::kDownloadThumbImageComplete, false);
}

void Splash::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // The logo starts at once; the burst and the jingle follow 1 s into it.
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { m_timeline->play(kLogoAnimation, false); }),
                                       engine::DelayTime::create(kJingleDelay), engine::CallFunc::create([this] {
                                           m_particles->resetSystem();
                                           playEffect(kJingle, false);
                                       })));
}

void Splash::loadNextScene() {
    if (m_movingOn) return;
    engine::Log::debug(kLogTag, "load next scene crash");
    // Set before the 1 s delay starts, so a second call during the wait cannot schedule another
    // switch.
    m_movingOn = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(kMoveOnDelay), engine::CallFunc::create([this] {
        // Every screen's touch and key listeners go; the main menu registers its own.
        leaveScreen(nullptr, framework::Screen::MainMenu);
    })));
}
