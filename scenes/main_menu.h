// MainMenu: the title screen. The splash opens it, and the selection's and the photo scene's home
// buttons return to it. It shows the title, the two girls idling (blinking, pupils following the
// finger), twelve butterflies, a rotating play button, a hopping more-fun button (the maker's apps
// in the store) and the sound switch; it starts the music, carries the promotion panel (which also
// owns the back key here), makes the run's first banner request when play is pressed and opens the
// activity selection.
//
// Life of a visit: created (buttons, bursts, layout and its looping animations, butterflies, girls,
// pupils, blinking, touch listener); entered (music, black band, panel, "isOnMain"); entry
// transition finished (start and title animations, greeting, play button); idle; left through play.
// Index: factory; lifecycle hooks; touches; buttons; fields.
// Depends on: framework (loadAd), promotion (mainAd), engine (layout, render, widgets, input,
// actions, services), bridge (messages), settings/settings_keys.h, scenes/physics_world.h; the
// selection through the screen routes.
#pragma once

#include <array>

#include "engine/layout/timeline.h"
#include "framework/load_ad.h"
#include "framework/screen_factory.h"
#include "framework/screen_parts.h"

namespace engine {
class MenuItemImage;
class Menu;
class ParticleSystem;
}  // namespace engine

class MainMenu : public loadAd {
public:
    static constexpr const char* kScreenName = "MainMenu";
    static constexpr const char* kLayoutFile = "main.csb";
    static constexpr const char* kButterflyFile = framework::kButterflyFile;
    static constexpr const char* kGirl1File = "girl1.csb";
    static constexpr const char* kGirl2File = "girl2.csb";
    static constexpr const char* kMusic = "bg.mp3";
    static constexpr const char* kWelcome = "welcome.mp3";
    static constexpr const char* kMoreFunLink = "market://search?q=pub:QuillBrook";
    static constexpr int kButterflyCount = framework::kButterflyCount;
    static constexpr int kFlyingButterflies = 2;
    static constexpr float kEye1Range = 1.5f;
    static constexpr float kEye2Range = 2.0f;
    // Where the play button sits; its label is placed there too.
    static constexpr float kPlayX = 355.0f;
    static constexpr float kPlayY = 222.0f;

    // ---- factory: a scene with a physics world holding the menu's one static edge box
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<MainMenu> create() { return framework::createScreen<MainMenu>(); }

    // ---- lifecycle hooks
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // ---- touches: the burst under the finger and the pupils follow it
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // The accelerometer is switched on, and every reading is ignored.
    void onAcceleration(engine::Acceleration* acceleration, engine::Event* event) override;

    // ---- buttons: play and more-fun
    void eventHandler(engine::Ref* sender);

    // ---- read by tests and the panel
    engine::Menu* getMenu() const { return m_menu; }
    engine::MenuItemImage* getPlayButton() const { return m_playButton; }
    engine::MenuItemImage* getMoreFunButton() const { return m_moreFunButton; }
    engine::Node* getLayout() const { return m_layout; }
    engine::Node* getEye(int girl) const { return girl == 1 ? m_eye1 : m_eye2; }
    engine::Vec2 getEyeRest(int girl) const { return girl == 1 ? m_eye1Rest : m_eye2Rest; }
    engine::Node* getBlink(int girl) const { return girl == 1 ? m_blink1 : m_blink2; }
    engine::Timeline* getButterflyTimeline(int i) const { return m_butterflyTimelines.at(size_t(i)).get(); }
    engine::ParticleSystem* getLittleExplosion() const { return m_littleExplosion; }
    engine::ParticleSystem* getTitleParticles() const { return m_titleParticles; }
    float getMoreFunDelay() const { return m_moreFunDelay; }

private:
    friend struct framework::ScreenFactory;
    MainMenu() = default;

    bool findGirlNodes();
    void titleCallBack();
    void addPlayLabel();
    // The two pupils with their ranges and rest positions, for the finger feedback.
    std::array<EyeFollow, 2> eyeFollowers() const;
    // A new timeline of the menu's layout file, run on the layout.
    engine::RefPtr<engine::Timeline> layoutTimeline();

    // ---- fields: all nodes live in this layer's child tree
    engine::Node* m_layout = nullptr;
    engine::Node* m_title = nullptr;
    engine::Node* m_girl1 = nullptr;
    engine::Node* m_girl2 = nullptr;
    engine::Node* m_eye1 = nullptr;
    engine::Node* m_eye2 = nullptr;
    engine::Vec2 m_eye1Rest;  // copied from the pupils at creation
    engine::Vec2 m_eye2Rest;
    engine::Node* m_blink1 = nullptr;
    engine::Node* m_blink2 = nullptr;
    engine::MenuItemImage* m_playButton = nullptr;
    engine::MenuItemImage* m_moreFunButton = nullptr;
    engine::Menu* m_menu = nullptr;
    engine::ParticleSystem* m_titleParticles = nullptr;
    std::array<engine::RefPtr<engine::Timeline>, kButterflyCount> m_butterflyTimelines;
    float m_moreFunDelay = 5.0f;  // 5 or 6 s, drawn once at creation
};
