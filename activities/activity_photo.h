// ActivityPhoto: the camera of the make-up and dress-up activities. A press disables the camera,
// clicks the shutter ("sounds/camera.mp3"), hides the buttons, the coin overlay, both bursts and
// the scene's own overlays, undoes the banner squeeze and asks the renderer for a capture of the
// next frame to "GalleryImageName.png" in the writable folder. When the capture reports back,
// everything hidden comes back except what the scene keeps hidden (its item grid), the squeeze
// returns, and on success the Java part is asked to save the picture ("savePhoto"), a flash fades
// and a half-size thumbnail of the picture slides off the bottom while it shrinks, after which the
// camera works again. A failed capture leaves the camera disabled; the scene goes on.
//
// How a scene uses it: construct it in createActivityObjects (the buttons and bursts exist by
// then) with the scene and its parts, name the overlays with setOverlays, call take() from
// onCameraPressed, and forward the completion from the scene's onScreenShot to finish(). The
// completion holds only a weak reference to the scene: a scene left before its capture reported
// hears nothing.
// Depends on: framework/load_ad.h, engine (render: ScreenCapture, Sprite, TextureCache; actions;
// director; files), bridge (SendMessageWithParams), settings/settings_keys.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class MenuItem;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine
class loadAd;

namespace activities {

class ActivityPhoto {
public:
    static constexpr const char* kCaptureFile = "GalleryImageName.png";
    static constexpr const char* kShutterSound = "sounds/camera.mp3";
    static constexpr const char* kFlashImage = "flash.png";
    static constexpr int kFlashZ = 16;
    static constexpr int kThumbnailZ = 15;

    // The scene's parts the photo hides and shows; all are owned by the scene's tree.
    struct Parts {
        engine::MenuItem* camera = nullptr;
        engine::Node* menu = nullptr;
        engine::Node* coins = nullptr;
        engine::ParticleSystem* explosion = nullptr;
        engine::ParticleSystem* sparkle = nullptr;
    };
    using Completion = std::function<void(bool ok, const std::string& fullPath)>;

    // `onShot` is the scene's onScreenShot; it is expected to call finish().
    ActivityPhoto(loadAd& scene, Parts parts, Completion onShot);

    // `hidden`: the scene's overlays hidden for the picture; `shownAgain`: those of them shown
    // again afterwards (the rest stays hidden). Null entries are skipped.
    void setOverlays(std::vector<engine::Node*> hidden, std::vector<engine::Node*> shownAgain);

    // The press of the camera: disables it, hides, starts the capture.
    void take();
    // The capture's completion: shows again, and on success saves, flashes and slides the thumbnail.
    void finish(bool ok, const std::string& fullPath);

    bool isCapturing() const { return m_capturing; }
    // The thumbnail of the last picture while it slides away, else null.
    engine::Sprite* getThumbnail() const { return m_thumbnail; }

private:
    void showThumbnail(const std::string& fullPath);

    loadAd& m_scene;
    Parts m_parts;
    Completion m_onShot;
    std::vector<engine::Node*> m_hidden;
    std::vector<engine::Node*> m_shownAgain;
    bool m_capturing = false;
    engine::Sprite* m_thumbnail = nullptr;  // owned by the scene while it slides
};

}  // namespace activities
