// UrlOpener: the game's "open this link" request. Every request is reported to the observer (the
// trace's `url` event) with whether it was accepted. In Desktop mode an accepted link is handed to
// the desktop's opener (xdg-open) as one argv entry, never through a shell; in Record mode (headless
// runs) it is only recorded. Depends on engine/base/log.h and POSIX spawn.
//
// A link is accepted when it is at most kMaxLength bytes, its scheme is market, http or https
// (any case) followed by "://" and something more, and every byte is in the allow-list: letters,
// digits, - . _ ~ : / ? # [ ] @ & + , ; = and % followed by two hex digits. Everything else is
// refused: quotes, backticks, spaces, control characters, backslashes, < > { } | ^ ! $ ( ) *,
// bytes over 127, and every other scheme (file:, javascript:, intent:, ...). A refused link is logged.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class UrlOpenResult { Accepted, Refused, LaunchFailed };

struct UrlOpenReport {
    std::string url;
    UrlOpenResult result = UrlOpenResult::Refused;
};

class UrlOpener {
public:
    enum class Mode { Record, Desktop };
    // Starts argv[0] with the given arguments; returns false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    using Observer = std::function<void(const UrlOpenReport&)>;
    static constexpr size_t kMaxLength = 2048;

    // An empty launcher uses spawnDetached().
    explicit UrlOpener(Mode mode, Launcher launcher = {});

    UrlOpenResult openUrl(const std::string& url);
    static bool isAllowed(const std::string& url);

    // Every request of the run, accepted or not, in order.
    const std::vector<UrlOpenReport>& requests() const { return m_requests; }
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // posix_spawnp of argv with no shell; the child is reaped by a detached thread.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    Mode m_mode;
    Launcher m_launcher;
    Observer m_observer;
    std::vector<UrlOpenReport> m_requests;
};

}  // namespace engine
