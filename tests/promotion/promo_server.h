// PromoServer: an HTTP peer on loopback (tests/test_support/http_test_server.h) serving the routes a test
// sets (status and body per path, or a "hang" that is never answered); unknown paths are 404. It
// counts the requests per path.
// Also: pngBytes, a decodable PNG of a given size (the harness makes it).
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "test_support/game_harness.h"
#include "test_support/http_test_server.h"

namespace promotion::test {

class PromoServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        bool hang = false;
        int dripMs = 0;  // the body a byte at a time, this long apart (an answer that takes a while)
    };

    PromoServer() : m_server([this](const std::string& path) { return respond(path); }) {}

    std::string base() const { return m_server.base(); }
    std::string url(const std::string& path) const { return m_server.url(path); }

    void set(const std::string& path, Route route) {
        std::lock_guard lock(m_mutex);
        m_routes[path] = std::move(route);
    }
    int hits(const std::string& path) const {
        std::lock_guard lock(m_mutex);
        auto it = m_hits.find(path);
        return it == m_hits.end() ? 0 : it->second;
    }

private:
    test_support::HttpTestServer::Response respond(const std::string& path) {
        std::lock_guard lock(m_mutex);
        ++m_hits[path];
        auto it = m_routes.find(path);
        if (it == m_routes.end()) return {404, "not found"};
        return {it->second.status, it->second.body, false, it->second.hang, it->second.dripMs};
    }

    mutable std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::map<std::string, int> m_hits;
    // Last: its thread starts once the routes above exist, and stops before they go.
    test_support::HttpTestServer m_server;
};

// The bytes of a w × h PNG of one colour, or "" when none can be made.
inline std::string pngBytes(int w, int h) { return testing_support::GameHarness::pngBytes(w, h, {90, 180, 230, 255}); }

}  // namespace promotion::test
