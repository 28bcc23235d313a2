// GamePlaySceneSelection: the screen between the main menu and the activities. A horizontal strip
// ("ScrollView_1" of "selection.csb") holds one picture button per activity in two rows; it opens
// at its right end and, once the screen is in, glides to its left end. A picture picked (on touch
// began, even if the finger then scrolls the strip) gets the tick, and the first pick starts the
// next button wiggling; next opens the picked activity (the first when nothing was picked), home the
// main menu. The pictures, their places and their count are the activities' rows of the table of
// screens (framework/screen_routes.h), in chain order: picture i is "btns/<i>.png".
// Depends on: framework (loadAd, screen factory), engine (layout, widgets, actions),
// framework/screen_routes.h.
#pragma once

#include <vector>

#include "framework/screen_routes.h"
#include "engine/widgets/widget.h"
#include "framework/load_ad.h"
#include "framework/screen_factory.h"

namespace engine {
class Button;
class Menu;
class MenuItemImage;
class ScrollView;
}  // namespace engine

class GamePlaySceneSelection : public loadAd {
public:
    static constexpr const char* kScreenName = "GamePlaySceneSelection";
    static constexpr const char* kLayoutFile = "selection.csb";
    static constexpr const char* kStripName = "ScrollView_1";
    static constexpr const char* kAssetPrefix = "sceneSelection/";
    static constexpr const char* kTickImage = "tick.png";

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneSelection>(); }
    static engine::RefPtr<GamePlaySceneSelection> create() { return framework::createScreen<GamePlaySceneSelection>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // The pictures' touch handler: picks on touch began only.
    void touchEvent(engine::Ref* sender, engine::TouchEventType type);
    // Home and next.
    void eventHandler(engine::Ref* sender);

    engine::ScrollView* getStrip() const { return m_strip; }
    int getPictureCount() const { return static_cast<int>(m_pictures.size()); }
    engine::Button* getPicture(int i) const { return m_pictures[i]; }
    // The activity a picture opens.
    framework::Screen getPictureScreen(int i) const { return m_pictureScreens[i]; }
    engine::Node* getTick() const { return m_tick; }
    engine::MenuItemImage* getHomeButton() const { return m_home; }
    engine::MenuItemImage* getNextButton() const { return m_next; }
    int getSelectedActivity() const { return m_selected; }
    bool isNextWiggling() const { return m_nextWiggling; }
    engine::ParticleSystem* getSparkle() const { return m_littleExplosion; }

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneSelection() = default;

    void leaveTo(engine::MenuItemImage* button, framework::Screen target);

    // Nodes below are owned by the scene's child tree.
    engine::MenuItemImage* m_home = nullptr;
    engine::MenuItemImage* m_next = nullptr;
    engine::Menu* m_menu = nullptr;
    engine::Node* m_set = nullptr;
    engine::ScrollView* m_strip = nullptr;
    std::vector<engine::Button*> m_pictures;
    std::vector<framework::Screen> m_pictureScreens;  // the activity of each picture
    engine::Node* m_tick = nullptr;
    int m_selected = 0;
    bool m_nextWiggling = false;
};
