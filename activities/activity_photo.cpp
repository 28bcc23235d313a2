/*
 * Takes a picture of the scene in two halves joined by a callback. take() clears the view and
 * starts the capture, whose result goes through the stored completion to the scene, which is
 * expected to hand it to finish(). That puts the view back and, only on success, starts the flash
 * and the thumbnail. Everything after that runs as timed action sequences on the scene and the
 * thumbnail sprite, so finish() returns long before the camera works again. The nodes are plain
 * pointers into the scene's tree and must outlive their use here.
 */
#include "activities/activity_photo.h"

#include <memory>
#include <utility>

#include "settings/settings_keys.h"
#include "bridge/message_names.h"
#include "bridge/send_message_with_params.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"
#include "engine/director/director.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/widgets/menu_item.h"
#include "framework/load_ad.h"

namespace activities {
namespace {

constexpr const char* kLogTag = "ActivityPhoto";
constexpr uint8_t kFlashOpacity = 200;
constexpr float kFlashWait = 0.1f;
constexpr float kFlashFadeTime = 0.2f;
constexpr float kFlashPause = 0.15f;  // the layer's own fade: its opacity does not reach its children
constexpr float kThumbnailWait = 0.5f;
constexpr float kThumbnailSlideTime = 0.8f;
constexpr float kThumbnailEndScale = 0.2f;
// Counted from the thumbnail's creation, like the wait. The slide ends at 0.5 + 0.8 = 1.3 s, so
// the sprite is removed 0.2 s after it; a longer slide needs a longer lifetime.
constexpr float kThumbnailLifetime = 1.5f;
constexpr float kThumbnailHalf = 0.5f;
const engine::Vec2 kCentre{480.0f, 320.0f};

void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

}  // namespace

ActivityPhoto::ActivityPhoto(loadAd& scene, Parts parts, Completion onShot)
    : m_scene(scene), m_parts(parts), m_onShot(std::move(onShot)) {}

void ActivityPhoto::setOverlays(std::vector<engine::Node*> hidden, std::vector<engine::Node*> shownAgain) {
    m_hidden = std::move(hidden);
    m_shownAgain = std::move(shownAgain);
}

void ActivityPhoto::take() {
    if (m_parts.camera) m_parts.camera->setEnabled(false);
    m_scene.playEffect(kShutterSound, false);
    // The casts are needed because a braced list must have one element type, and the bursts are
    // ParticleSystem pointers.
    for (engine::Node* node : {m_parts.menu, m_parts.coins, static_cast<engine::Node*>(m_parts.explosion),
                               static_cast<engine::Node*>(m_parts.sparkle)})
        setShown(node, false);
    for (engine::Node* node : m_hidden) setShown(node, false);
    m_scene.setScale(1.0f, 1.0f);
    m_capturing = true;

    // Shared, so that the posted completion copies a pointer, not the weak reference itself.
    auto alive = std::make_shared<engine::WeakRef<engine::Node>>(&m_scene);
    // The weak reference is tested first because m_onShot is read through a plain `this`, which
    // must not be touched once the scene has gone.
    auto done = [alive, this](bool ok, const std::string& path) {
        if (alive->get() && m_onShot) m_onShot(ok, path);
    };
    if (engine::ScreenCapture* capture = engine::ScreenCapture::attached()) {
        capture->captureScreen(done, kCaptureFile);
        return;
    }
    // Nothing draws (a test without a renderer): the capture fails, reported like any other.
    engine::Log::debug(kLogTag, "no renderer: %s is not captured", kCaptureFile);
    // Posted instead of called here, so that a failure also arrives through the completion. The
    // path may be empty because finish() returns before using it when ok is false.
    engine::MainThreadQueue::instance().post([done] { done(false, ""); });
}

void ActivityPhoto::finish(bool ok, const std::string& fullPath) {
    m_capturing = false;
    // Visibility before take() is not remembered: these parts are shown whatever their state was
    // then.
    for (engine::Node* node : {m_parts.menu, m_parts.coins, static_cast<engine::Node*>(m_parts.explosion),
                               static_cast<engine::Node*>(m_parts.sparkle)})
        setShown(node, true);
    for (engine::Node* node : m_shownAgain) setShown(node, true);
    m_scene.setSceneScale(&m_scene);
    if (!ok) return;  // the camera stays disabled

    SendMessageWithParams(bridge::msg::kSavePhoto, nullptr);

    engine::RefPtr<engine::Sprite> flash = engine::Sprite::create(kFlashImage);
    flash->setPosition(kCentre);
    flash->setOpacity(kFlashOpacity);
    m_scene.addChild(flash, kFlashZ);
    engine::Sprite* flashSprite = flash.get();
    // The scene runs the timing: the sprite starts its 0.2 s fade at 0.1 s and is removed at 0.1 +
    // 0.15 = 0.25 s.
    m_scene.runAction(engine::Sequence::create(
        engine::DelayTime::create(kFlashWait),
        engine::CallFunc::create([flashSprite] { flashSprite->runAction(engine::FadeOut::create(kFlashFadeTime)); }),
        engine::FadeOut::create(kFlashPause),
        engine::CallFunc::create([flashSprite] { flashSprite->removeFromParent(); })));

    showThumbnail(fullPath);
}

void ActivityPhoto::showThumbnail(const std::string& fullPath) {
    engine::RefPtr<engine::Sprite> thumbnail = engine::Sprite::create(fullPath);
    thumbnail->setPosition(kCentre);
    m_scene.addChild(thumbnail, kThumbnailZ);
    engine::Director& director = engine::Director::getInstance();
    const engine::Size window = director.getWinSizeInPixels();
    const engine::Rect box = thumbnail->getBoundingBox();
    const int deviceHeight = static_cast<int>(director.getView().getScaleY() * window.height);
    const float bannerHeight = static_cast<float>(app::Settings::get(app::kAdData));
    // The banner share keeps the thumbnail's proportions under the squeeze; no view yet, no share.
    const float bannerShare = deviceHeight != 0 ? bannerHeight / static_cast<float>(deviceHeight) : 0.0f;
    if (box.size.width > 0.0f && box.size.height > 0.0f) {
        // The box was measured before any scaling. With a 960 × 640 window and picture, a device
        // height of 640 and a banner of 64, the scales are 0.5 across and (1 + 0.1) * 0.5 = 0.55
        // down.
        thumbnail->setScaleX(window.width / box.size.width * kThumbnailHalf);
        thumbnail->setScaleY((window.height / box.size.height + bannerShare) * kThumbnailHalf);
    }
    m_thumbnail = thumbnail.get();
    engine::Sprite* sprite = m_thumbnail;
    engine::MenuItem* camera = m_parts.camera;
    // The slide is started by a callback, so it runs alongside the shrink that follows. The camera
    // is enabled last, at 1.3 s.
    sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(kThumbnailWait), engine::CallFunc::create([this, sprite] {
            m_scene.setPositionScreenButtom(sprite, sprite->getPosition(), kThumbnailSlideTime);
        }),
        engine::ScaleTo::create(kThumbnailSlideTime, kThumbnailEndScale), engine::CallFunc::create([camera] {
            if (camera) camera->setEnabled(true);
        })));
    m_scene.runAction(engine::Sequence::create(engine::DelayTime::create(kThumbnailLifetime),
                                               engine::CallFunc::create([this, sprite] {
                                                   // The camera is back before this runs, so a newer
                                                   // picture may already have set m_thumbnail; only
                                                   // this sprite's own entry is cleared.
                                                   if (m_thumbnail == sprite) m_thumbnail = nullptr;
                                                   sprite->removeFromParent();
                                                   engine::TextureCache::getInstance().removeUnusedTextures();
                                               })));
}

}  // namespace activities
