// PromoServer: an HTTP peer on loopback (tests/test_support/http_test_server.h) serving the routes a test
// sets (status and body per path, or a "hang" that is never answered); unknown paths are 404. It
// counts the requests per path.
// Also: pngBytes, a decodable PNG of a given size made with SDL_image.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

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

// The bytes of a w × h PNG, or "" when SDL_image cannot make one.
inline std::string pngBytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 90, 180, 230));
    std::string bytes;
    std::string path = "/tmp/sls-promo-png-" + std::to_string(::getpid()) + ".png";
    if (IMG_SavePNG(s, path.c_str()) == 0) {
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
            std::fclose(f);
        }
        ::unlink(path.c_str());
    }
    SDL_FreeSurface(s);
    return bytes;
}

}  // namespace promotion::test
