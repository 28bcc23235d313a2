/*
 * Envelopes from the game come in through send, which updates the banner, advertisement and
 * gallery state and, in auto mode, queues replies stamped with the frame at which they fall due.
 * takeDueAnswers both sets the current frame and hands out what is due, so delays count from the
 * frame it was last given. An advertisement's time-out waits in the same queue as the replies,
 * carrying a token instead of text, and becomes a close message when it is taken and still
 * current.
 */
#include "host/desktop_java_part.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace host {
namespace {
// The captured picture the game writes into its writable folder.
constexpr const char* kCapturedPicture = "GalleryImageName.png";
}  // namespace

DesktopJavaPart::DesktopJavaPart(bool autoAnswer, std::string dataDir, int framesPerSecond)
    : m_auto(autoAnswer), m_dataDir(std::move(dataDir)), m_fps(framesPerSecond) {}

void DesktopJavaPart::send(const std::string& envelope) {
    // With exceptions off, malformed text gives a discarded value; it is not an object, so the
    // test below drops it too.
    nlohmann::json message = nlohmann::json::parse(envelope, nullptr, false);
    if (!message.is_object() || !message.contains("calling_method_name") ||
        !message["calling_method_name"].is_string())
        return;
    const std::string name = message["calling_method_name"].get<std::string>();
    // What the Java part shows and does (the banner strip, saving a picture to the gallery) is the
    // same in both modes; only the answers depend on the mode.
    if (name == "showAd") m_bannerShown = true;
    else if (name == "hideAd") m_bannerShown = false;
    else if (name == "savePhoto") savePhoto();
    if (!m_auto) return;
    if (name == "loadAdMobBanner") {
        answerAfter(kBannerReplySeconds, "returnFromBanner",
                    "{\"bundleid\":\"" + std::to_string(kBannerHeightPixels) + "\"}");
    } else if (name == "requestAdMobInterstitial") {
        answerAfter(0.0, "returnFromAD");
    } else if (name == "loadAdMobInterstitial") {
        m_advertShown = true;
        // Showing again while an advertisement is up makes the earlier time-out stale, so the
        // three seconds restart: at 60 frames per second the new one falls due 180 frames after
        // m_now.
        ++m_advertToken;
        m_answers.push_back({m_now + static_cast<uint64_t>(std::lround(kAdvertSeconds * m_fps)), {}, m_advertToken});
    }
}

void DesktopJavaPart::answerAfter(double seconds, const std::string& name, const std::string& paramsJson) {
    // The name is quoted and escaped here, but paramsJson is pasted in as it is and must already
    // be valid JSON.
    std::string text = "{\"calling_method_name\":" + nlohmann::json(name).dump();
    if (!paramsJson.empty()) text += ",\"calling_method_params\":" + paramsJson;
    text += "}";
    // Half a second at 30 frames per second is 15 frames. A zero delay still waits for the next
    // takeDueAnswers call.
    m_answers.push_back({m_now + static_cast<uint64_t>(std::lround(seconds * m_fps)), std::move(text)});
}

std::vector<std::string> DesktopJavaPart::takeDueAnswers(uint64_t frame) {
    m_now = frame;
    std::vector<std::string> due;
    std::vector<Answer> later;
    for (Answer& a : m_answers) {
        if (a.dueFrame > frame) {
            later.push_back(std::move(a));
        } else if (a.advertToken != 0) {
            // The advertisement's own time-out; stale when it was closed by a click already.
            if (m_advertShown && a.advertToken == m_advertToken) {
                m_advertShown = false;
                due.push_back("{\"calling_method_name\":\"onCloseReturn\"}");
            }
        } else {
            due.push_back(std::move(a.text));
        }
    }
    m_answers = std::move(later);
    return due;
}

bool DesktopJavaPart::consumeClick() {
    if (!m_advertShown) return false;
    closeAdvert();
    return true;
}

void DesktopJavaPart::closeAdvert() {
    // The time-out stays queued; clearing this flag, or a newer token, makes it do nothing when it
    // falls due.
    m_advertShown = false;
    answerAfter(0.0, "onCloseReturn");
}

void DesktopJavaPart::savePhoto() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path source = fs::path(m_dataDir) / kCapturedPicture;
    const fs::path gallery = fs::path(m_dataDir) / "gallery";
    fs::create_directories(gallery, ec);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    fs::path target = gallery / (std::string("photo-") + stamp + ".png");
    // The stamp is only exact to the second, so a second picture within it gets "-2", the next
    // "-3".
    for (int n = 2; fs::exists(target); ++n) target = gallery / (std::string("photo-") + stamp + "-" + std::to_string(n) + ".png");
    fs::copy_file(source, target, ec);
    // The copy overwrites any error from making the folder, and a missing folder makes the copy
    // fail here. The last saved path then keeps its earlier value.
    if (ec) {
        engine::Log::error("host", "savePhoto: cannot copy %s: %s", source.c_str(), ec.message().c_str());
        return;
    }
    m_lastSavedPhoto = target.string();
}

}  // namespace host
