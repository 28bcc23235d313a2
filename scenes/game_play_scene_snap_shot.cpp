#include "scenes/game_play_scene_snap_shot.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "bridge/message_names.h"
#include "bridge/send_message_with_params.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/coins.h"
#include "framework/screen_parts.h"
#include "framework/screen_routes.h"
#include "promotion/screens/exit_menu.h"
#include "settings/settings_keys.h"

namespace {
constexpr int kPhotoZ = 0;
constexpr int kMenuZ = 5;
constexpr int kCoinsZ = 6;
constexpr int kLevel = 1;
// Off the left edge: only the popup of the overlay is seen here.
constexpr engine::Vec2 kBucketPosition{-654.0f, 560.0f};
constexpr engine::Vec2 kHomePosition{84.0f, 390.0f};
constexpr engine::Vec2 kSavePosition{84.0f, 290.0f};
constexpr engine::Vec2 kReplayPosition{84.0f, -60.0f};
constexpr float kPulseTime = 0.3f;
constexpr float kPulseLarge = 1.1f;
constexpr float kPulseRest = 1.0f;
// A used save button: still, half see-through, with the tick in its lower right corner once saved.
constexpr uint8_t kUsedSaveOpacity = 140;
constexpr float kSavedMarkScale = 0.45f;
}  // namespace

engine::Vec2 GamePlaySceneSnapShot::photoScale(engine::Size pictureSize, engine::Size windowPixels,
                                               float bannerHeight, int deviceHeight) {
    // An empty picture would divide by zero; it is left unscaled (nothing of it is drawn anyway).
    if (pictureSize.width <= 0.0f || pictureSize.height <= 0.0f) return {1.0f, 1.0f};
    const float banner = deviceHeight != 0 ? bannerHeight / static_cast<float>(deviceHeight) : 0.0f;
    return {windowPixels.width / pictureSize.width, windowPixels.height / pictureSize.height + banner};
}

bool GamePlaySceneSnapShot::init() {
    if (!loadAd::init()) return false;

    if (engine::RefPtr<Coins> coins = Coins::createCoins()) {
        addChild(coins, kCoinsZ);
        m_coins = coins.get();
        m_coins->setLevel(kLevel);
        m_coins->setBucketPosition(kBucketPosition);
    }

    engine::RefPtr<engine::MenuItemImage> home = makeButton(kHomeImage, kHomePosition);
    engine::RefPtr<engine::MenuItemImage> save = makeButton(kSaveImage, kSavePosition);
    engine::RefPtr<engine::MenuItemImage> replay = makeButton(kReplayImage, kReplayPosition);
    replay->setVisible(false);
    m_home = home.get();
    m_save = save.get();
    m_replay = replay.get();
    engine::RefPtr<engine::Menu> menu = engine::Menu::create({m_home, m_replay, m_save});
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, kMenuZ);
    m_menu = menu.get();

    createPhoto();
    engine::TextureCache::getInstance().removeUnusedTextures();

    if (m_coins) m_coins->showScore();

    // The exit dialog owns the back key.
    exitMenu::addExitMenu(m_menu, this);
    framework::addBlackBand(this);
    return true;
}

engine::RefPtr<engine::MenuItemImage> GamePlaySceneSnapShot::makeButton(const char* image, engine::Vec2 position) {
    engine::RefPtr<engine::MenuItemImage> button =
        engine::MenuItemImage::create(image, image, [this](engine::Ref* sender) { eventHandler(sender); });
    button->setPosition(position);
    scaleUpDown(button.get(), kPulseTime, kPulseLarge, kPulseRest);
    return button;
}

void GamePlaySceneSnapShot::createPhoto() {
    // Made absolute: a relative name would be looked up in the asset folders, not the writable one
    // (the program keeps a relative --data folder as given).
    std::error_code ec;
    std::string path = engine::FileUtils::getInstance().getWritablePath() + kCapturedPicture;
    if (!engine::FileUtils::isAbsolutePath(path)) path = std::filesystem::absolute(path, ec).string();
    engine::RefPtr<engine::Sprite> photo = engine::Sprite::create();
    // Asked first, so that a run started on this screen logs no failed look-up of the picture.
    const bool captured = engine::FileUtils::getInstance().isFileExist(path) && photo->setTexture(path);
    if (!captured) {
        // The file's name only: the writable folder differs between runs, the trace must not.
        engine::Log::debug(kLogTag, "%s: no captured picture %s to show; a placeholder stands in", kScreenName,
                           kCapturedPicture);
        photo->setTexture(kPlaceholderImage);
        m_placeholder = true;
    }
    photo->setName(kPhotoNodeName);
    photo->setAnchorPoint({0.0f, 0.0f});
    photo->setPosition(0.0f, 0.0f);

    engine::Director& director = engine::Director::getInstance();
    const engine::Size window = director.getWinSizeInPixels();
    const int deviceHeight = static_cast<int>(director.getView().getScaleY() * window.height);
    const float bannerHeight = static_cast<float>(app::Settings::get(app::kAdData));
    const engine::Vec2 scale = photoScale(photo->getBoundingBox().size, window, bannerHeight, deviceHeight);
    photo->setScale(scale.x, scale.y);
    addChild(photo, kPhotoZ);
    m_photo = photo.get();
}

void GamePlaySceneSnapShot::eventHandler(engine::Ref* sender) {
    const bool home = sender == static_cast<engine::Ref*>(m_home);
    const bool save = sender == static_cast<engine::Ref*>(m_save);
    const bool replay = sender == static_cast<engine::Ref*>(m_replay);
    if (!home && !save && !replay) return;
    stopAllEffect();
    playEffect(kButtonSoundFile, false);
    if (home) {
        leaveScreen(m_home, framework::Screen::MainMenu);
    } else if (replay) {
        m_replay->setEnabled(false);
    } else {
        this->save();
    }
}

void GamePlaySceneSnapShot::save() {
    m_save->setEnabled(false);
    m_menu->setVisible(false);
    playEffect(kCameraSound, false);
    engine::ScreenCapture* capture = engine::ScreenCapture::attached();
    if (!capture) {
        onScreenShot(false, engine::FileUtils::getInstance().getWritablePath() + kCapturedPicture);
        return;
    }
    // The report comes a frame later; a scene gone by then hears nothing.
    engine::WeakRef<GamePlaySceneSnapShot> self(this);
    capture->captureScreen(
        [self](bool ok, const std::string& path) {
            if (GamePlaySceneSnapShot* scene = self.get()) scene->onScreenShot(ok, path);
        },
        kCapturedPicture);
}

void GamePlaySceneSnapShot::onScreenShot(bool succeeded, const std::string& /*path*/) {
    if (succeeded) {
        SendMessageWithParams(bridge::msg::kSavePhoto, nullptr);
    } else {
        // The child still needs a way out: the menu comes back either way.
        engine::Log::debug(kLogTag, "%s: the picture could not be captured to %s; the menu is back", kScreenName,
                           kCapturedPicture);
    }
    settleSaveButton(succeeded);
    m_menu->setVisible(true);
}

void GamePlaySceneSnapShot::settleSaveButton(bool saved) {
    m_save->stopAllActions();
    m_save->setScale(kPulseRest);
    if (engine::Node* image = m_save->getNormalImage()) image->setOpacity(kUsedSaveOpacity);
    if (!saved) return;
    engine::RefPtr<engine::Sprite> mark = engine::Sprite::create(kSavedMarkImage);
    mark->setScale(kSavedMarkScale);
    const engine::Size size = m_save->getContentSize();
    mark->setPosition(size.width * 0.8f, size.height * 0.25f);
    m_save->addChild(mark, 1);
}
