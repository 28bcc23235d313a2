// UrlOpener: allow-list check, the grown-up gate when one is set, then record or hand over to the
// desktop opener.
#include "engine/services/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/base/log.h"

// Decides whether a link may leave the program and starts the desktop opener for one that may.
// openUrl() refuses the link, drops it while the gate is busy, parks it in m_waiting for the gate,
// or hands it over at once; answerGate() later launches or discards the parked one. Only one link
// can wait at a time.
extern char** environ;

namespace engine {
namespace {
constexpr const char* kOpenUrlTag = "OpenUrl";

bool isAllowedByte(unsigned char c) {
    if (std::isalnum(c)) return true;
    return c != '\0' && std::strchr("-._~:/?#[]@&+,;=%", c) != nullptr;
}

// The link as a log line can show it: other bytes as \xNN, cut after 200 bytes.
std::string printable(const std::string& url) {
    std::string out;
    for (size_t i = 0; i < url.size() && i < 200; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        // A backslash is escaped as well, as \x5c, so it cannot be mistaken for the start of an
        // escape.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

bool startsWithScheme(const std::string& url, const char* scheme) {
    size_t n = std::strlen(scheme);
    if (url.size() <= n + 3) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return url.compare(n, 3, "://") == 0;
}
}  // namespace

UrlOpener::UrlOpener(Mode mode, Launcher launcher) : m_mode(mode), m_launcher(std::move(launcher)) {
    if (!m_launcher) m_launcher = &UrlOpener::spawnDetached;
}

bool UrlOpener::isAllowed(const std::string& url) {
    if (url.size() > kMaxLength) return false;
    if (!startsWithScheme(url, "market") && !startsWithScheme(url, "http") && !startsWithScheme(url, "https"))
        return false;
    for (size_t i = 0; i < url.size(); ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (!isAllowedByte(c)) return false;
        // A percent sign needs two hex digits after it; the length test comes first, so "%4" at
        // the end is refused without reading past it.
        if (c == '%' && (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(url[i + 2]))))
            return false;
    }
    return true;
}

UrlOpenResult UrlOpener::openUrl(const std::string& url) {
    UrlOpenResult result = UrlOpenResult::Accepted;
    if (!isAllowed(url)) {
        result = UrlOpenResult::Refused;
        Log::warning(kOpenUrlTag, "refused %s: not a plain market, http or https link", printable(url).c_str());
    } else if (m_gate && m_waiting) {
        result = UrlOpenResult::Busy;
        Log::debug(kOpenUrlTag, "dropped %s: the grown-up gate is already asking about a link", url.c_str());
    } else if (m_gate) {
        result = UrlOpenResult::Gated;
    } else {
        result = handOver(url);
    }
    if (m_requests.size() == kRequestsKept) m_requests.pop_front();
    m_requests.push_back({url, result});
    if (m_observer) m_observer(m_requests.back());
    if (result == UrlOpenResult::Gated) {
        // Stored before the gate is called, because the gate may answer from inside that call and
        // answerGate() refuses when nothing waits.
        m_waiting = url;
        m_gate(url);
    }
    return result;
}

void UrlOpener::setGate(Gate gate) {
    m_gate = std::move(gate);
    // A link left waiting here would make later requests busy as soon as a gate is set again.
    if (!m_gate) m_waiting.reset();
}

UrlOpenResult UrlOpener::answerGate(bool passed) {
    if (!m_waiting) return UrlOpenResult::Refused;
    const std::string url = std::move(*m_waiting);
    m_waiting.reset();
    return passed ? handOver(url) : UrlOpenResult::Refused;
}

UrlOpenResult UrlOpener::handOver(const std::string& url) {
    if (m_mode == Mode::Desktop && !m_launcher({"xdg-open", url})) {
        Log::error(kOpenUrlTag, "could not start the desktop opener for %s", url.c_str());
        return UrlOpenResult::LaunchFailed;
    }
    return UrlOpenResult::Accepted;
}

bool UrlOpener::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Waits for the child on its own thread: without waitpid() it would stay a zombie, and waiting
    // here would block the caller. The exit status is dropped, so true means started, not that the
    // link opened.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
