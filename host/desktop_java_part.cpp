#include "host/desktop_java_part.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/files/leftover_files.h"

namespace host {
namespace {
// The captured picture the game writes into its writable folder.
constexpr const char* kCapturedPicture = "GalleryImageName.png";
// A photo being copied into the gallery: ".photo-<pid>-XXXXXX" (hidden, and no ".png").
constexpr const char* kTemporaryPhotoPrefix = ".photo-";
}  // namespace

DesktopJavaPart::DesktopJavaPart(bool autoAnswer, std::string dataDir, int framesPerSecond)
    : m_auto(autoAnswer), m_dataDir(std::move(dataDir)), m_fps(framesPerSecond) {
    removeLeftovers();
}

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

namespace {
// Copies `source` into the new file `fd` whole, synced to the disk; the error text, or empty.
std::string copyWhole(const std::string& source, int fd) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return std::string("cannot open the picture: ") + std::strerror(errno);
    struct stat st {};
    std::string error;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) error = "the picture is not a regular file";
    char buffer[64 * 1024];
    off_t copied = 0;
    while (error.empty()) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot read the picture: ") + std::strerror(errno);
            break;
        }
        for (ssize_t done = 0; done < n && error.empty();) {
            const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) error = std::string("cannot write: ") + std::strerror(w < 0 ? errno : ENOSPC);
            else done += w;
        }
        copied += n;
    }
    ::close(in);
    if (error.empty() && copied != st.st_size) error = "the picture changed while it was copied";
    if (error.empty() && copied == 0) error = "the picture is empty";
    if (error.empty() && ::fsync(fd) != 0) error = std::string("cannot write: ") + std::strerror(errno);
    return error;
}
}  // namespace

void DesktopJavaPart::removeLeftovers() {
    const size_t removed = engine::LeftoverFiles::removeLeftovers(m_dataDir + "/gallery", kTemporaryPhotoPrefix);
    if (removed > 0) engine::Log::debug("host", "savePhoto: removed %zu unfinished photo(s) of ended runs", removed);
}

void DesktopJavaPart::savePhoto() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path source = fs::path(m_dataDir) / kCapturedPicture;
    const fs::path gallery = fs::path(m_dataDir) / "gallery";
    fs::create_directories(gallery, ec);
    // Written under a temporary name (which names this process, so that a killed run's leftover
    // is known at the next start), synced, then linked to its final name: a photo in the gallery
    // is whole, or not there.
    std::string temp = (gallery / engine::LeftoverFiles::ownPrefix(kTemporaryPhotoPrefix)).string() + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        engine::Log::error("host", "savePhoto: cannot save %s: %s", source.c_str(), std::strerror(errno));
        return;
    }
    ::fchmod(fd, 0644);
    std::string error = copyWhole(source.string(), fd);
    if (::close(fd) != 0 && error.empty()) error = std::string("cannot write: ") + std::strerror(errno);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    fs::path target;
    for (int n = 1; error.empty(); ++n) {
        target = gallery / (std::string("photo-") + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".png");
        // link() never replaces an existing photo; a taken name tries the next number.
        if (::link(temp.c_str(), target.c_str()) == 0) break;
        if (errno != EEXIST || n > 10000) error = std::string("cannot name the photo: ") + std::strerror(errno);
    }
    ::unlink(temp.c_str());
    if (!error.empty()) {
        engine::Log::error("host", "savePhoto: cannot save %s: %s", source.c_str(), error.c_str());
        return;
    }
    const int dir = ::open(gallery.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    m_lastSavedPhoto = target.string();
}

}  // namespace host
