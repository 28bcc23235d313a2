// DesktopJavaPart: plays the application's Java part on the desktop. It receives every envelope the
// game sends and, in auto mode, answers as the Java part would: the banner request with a banner
// height after 0.5 s, the interstitial request with "returnFromAD", the interstitial show with a
// placeholder advertisement closed by a click or after 3 s ("onCloseReturn"). In both modes it
// keeps what the Java part shows and does ("savePhoto" copies the captured picture into the gallery
// folder, whole or not at all: a temporary file, synced, then linked to its final name; a failure
// is logged and leaves no photo; the leftovers of killed runs go when the part is made); in silent
// mode it answers nothing (a script does). Answers are timed in game frames, so runs are reproducible; they reach the game between
// frames through the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/java_transport.h"

namespace host {

class DesktopJavaPart : public bridge::JavaTransport {
public:
    static constexpr int kBannerHeightPixels = 50;
    static constexpr double kBannerReplySeconds = 0.5;
    static constexpr double kAdvertSeconds = 3.0;

    DesktopJavaPart(bool autoAnswer, std::string dataDir, int framesPerSecond);

    void send(const std::string& envelope) override;

    // Answers due at or before `frame`, in the order they were made; removed from the queue.
    std::vector<std::string> takeDueAnswers(uint64_t frame);
    // A click while the advertisement is up closes it (and is not passed on to the game).
    bool consumeClick();

    bool isBannerShown() const { return m_bannerShown; }
    bool isAdvertShown() const { return m_advertShown; }
    const std::string& lastSavedPhoto() const { return m_lastSavedPhoto; }

private:
    void answerAfter(double seconds, const std::string& name, const std::string& paramsJson = "");
    void closeAdvert();
    void savePhoto();
    // Unfinished photos of runs that were killed while saving one.
    void removeLeftovers();

    struct Answer {
        uint64_t dueFrame;
        std::string text;         // the envelope to deliver, or empty for an advertisement time-out
        uint64_t advertToken = 0;  // the advertisement a time-out belongs to
    };
    bool m_auto;
    std::string m_dataDir;
    int m_fps;
    uint64_t m_now = 0;  // the frame about to run, as last told by takeDueAnswers
    std::vector<Answer> m_answers;
    bool m_bannerShown = false;
    bool m_advertShown = false;
    uint64_t m_advertToken = 0;  // tells a closed advertisement's time-out from the next one's
    std::string m_lastSavedPhoto;
};

}  // namespace host
