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
//
// With a grown-up gate set (the desktop platform's, installed by the host), an accepted link is
// handed over only once the gate has been passed: openUrl reports the request as usual, then asks
// the gate and returns Gated; answerGate(true) hands the link over, answerGate(false) drops it. One
// link waits at a time: a request while one waits is reported, logged and dropped (Busy).
//
// The record of requests keeps the latest kRequestsKept, so a long run's memory stays flat (the
// trace, through the observer, hears every request).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class UrlOpenResult { Accepted, Refused, LaunchFailed, Gated, Busy };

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
    // Shows the gate for the link; its answer comes back through answerGate.
    using Gate = std::function<void(const std::string& url)>;
    static constexpr size_t kMaxLength = 2048;
    static constexpr size_t kRequestsKept = 256;

    // An empty launcher uses spawnDetached().
    explicit UrlOpener(Mode mode, Launcher launcher = {});

    UrlOpenResult openUrl(const std::string& url);
    static bool isAllowed(const std::string& url);

    // The latest requests of the run (at most kRequestsKept), accepted or not, oldest first.
    const std::deque<UrlOpenReport>& requests() const { return m_requests; }
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // An empty gate hands links over at once (and drops a link that waits).
    void setGate(Gate gate);
    bool isGateWaiting() const { return m_waiting.has_value(); }
    // The gate's answer for the waiting link: passed hands it over (Accepted or LaunchFailed),
    // otherwise it is dropped (Refused). Without a waiting link: Refused, nothing happens.
    UrlOpenResult answerGate(bool passed);

    // posix_spawnp of argv with no shell; the child is reaped by a detached thread.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    UrlOpenResult handOver(const std::string& url);

    Mode m_mode;
    Gate m_gate;
    std::optional<std::string> m_waiting;  // the link the gate is asking about
    Launcher m_launcher;
    Observer m_observer;
    std::deque<UrlOpenReport> m_requests;
};

}  // namespace engine
