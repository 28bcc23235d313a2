// GamePlaySceneSnapShot: the photo scene, opened by the cleaning activity's camera. It shows the
// picture that camera has just captured ("GalleryImageName.png" in the writable folder) full
// screen, with the coin popup showing the child's balance, and three pulsing buttons: home (to the
// main menu), save (a picture of this screen for the device gallery) and a replay button that is
// never seen. Save works once a visit: the menu hides, the screen is captured, the Java part is
// asked to save the picture ("savePhoto"), and the menu comes back with save disabled, still and
// dimmed (with a tick once saved), so a tap on it is not expected to answer. A capture that fails
// brings the menu back too, and says so in the log.
//
// Without a captured picture on disk (the program started straight on this screen), or with one
// that cannot be decoded, the scene shows kPlaceholderImage in its place and logs it.
// The photo is not squeezed under the banner; it is stretched instead, taller by the banner's
// height (photoScale).
// States: showing → saving (menu hidden until the capture reports) → saved → leaving (home).
// Depends on: framework (loadAd, Coins, screen factory, screen routes), promotion (exitMenu),
// bridge (messages), engine (render: capture, sprites, texture cache; widgets; director),
// settings/settings_keys.h.
#pragma once

#include <string>

#include "engine/math/size.h"
#include "engine/math/vec2.h"
#include "framework/load_ad.h"
#include "framework/screen_factory.h"

namespace engine {
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine

class GamePlaySceneSnapShot : public loadAd {
public:
    static constexpr const char* kScreenName = "GamePlaySceneSnapShot";
    static constexpr const char* kCapturedPicture = "GalleryImageName.png";
    // The photo sprite's node name, for dumps.
    static constexpr const char* kPhotoNodeName = "photo";
    static constexpr const char* kPlaceholderImage = "photo/placeholder.png";
    static constexpr const char* kHomeImage = "btn-home.png";
    static constexpr const char* kSaveImage = "btn-save.png";
    static constexpr const char* kReplayImage = "replay.png";
    static constexpr const char* kSavedMarkImage = "tick.png";
    static constexpr const char* kButtonSoundFile = "sounds/selection.mp3";
    static constexpr const char* kCameraSound = "sounds/camera.mp3";

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneSnapShot>(); }
    static engine::RefPtr<GamePlaySceneSnapShot> create() { return framework::createScreen<GamePlaySceneSnapShot>(); }

    // The scale that makes a picture of `pictureSize` design units cover the window
    // (`windowPixels`) across, and its height plus the banner's (`bannerHeight` of `deviceHeight`
    // device pixels) up. A zero device height adds nothing for the banner.
    static engine::Vec2 photoScale(engine::Size pictureSize, engine::Size windowPixels, float bannerHeight,
                                   int deviceHeight);

    bool init() override;

    // Home, save and replay.
    void eventHandler(engine::Ref* sender);
    // The save button's capture has been written (or not).
    void onScreenShot(bool succeeded, const std::string& path);

    engine::Menu* getMenu() const { return m_menu; }
    engine::MenuItemImage* getHomeButton() const { return m_home; }
    engine::MenuItemImage* getSaveButton() const { return m_save; }
    engine::MenuItemImage* getReplayButton() const { return m_replay; }
    engine::Sprite* getPhoto() const { return m_photo; }
    Coins* getCoins() const { return m_coins; }
    bool showsPlaceholder() const { return m_placeholder; }

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneSnapShot() = default;

    engine::RefPtr<engine::MenuItemImage> makeButton(const char* image, engine::Vec2 position);
    void createPhoto();
    void save();
    // Save is done for this visit, whatever the capture's result: it stops pulsing and dims.
    void settleSaveButton(bool saved);

    // Nodes below are owned by the scene's child tree.
    engine::Menu* m_menu = nullptr;
    engine::MenuItemImage* m_home = nullptr;
    engine::MenuItemImage* m_save = nullptr;
    engine::MenuItemImage* m_replay = nullptr;
    engine::Sprite* m_photo = nullptr;
    bool m_placeholder = false;  // set by createPhoto
};
