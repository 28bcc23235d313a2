// PromoServer: a small real HTTP/1.1 server on 127.0.0.1 and an ephemeral port, serving the routes a
// test sets (status and body per path), on raw sockets like tests/engine/services/loopback_server.h,
// whose routes are fixed. A route can also "hang": the connection is accepted and read, and never
// answered until the server stops. Unknown paths are 404. It counts the requests per path.
// Also: pngBytes, a decodable PNG of a given size made with SDL_image.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace promotion::test {

class PromoServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        bool hang = false;
    };

    PromoServer() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        ::listen(m_fd, 64);
        m_thread = std::thread([this] { serve(); });
    }
    ~PromoServer() {
        m_stop = true;
        m_thread.join();
        for (int fd : m_held) ::close(fd);
        ::close(m_fd);
    }
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string url(const std::string& path) const { return base() + path; }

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
    void serve() {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (!answer(client)) ::close(client);
        }
    }

    static bool sendAll(int fd, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // False when the connection is done with; true when it is held open (a hanging route).
    bool answer(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return false;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            request.append(buffer, static_cast<size_t>(n));
        }
        size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        Route route{404, "not found", false};
        {
            std::lock_guard lock(m_mutex);
            ++m_hits[path];
            if (auto it = m_routes.find(path); it != m_routes.end()) route = it->second;
        }
        if (route.hang) {
            m_held.push_back(fd);
            return true;
        }
        sendAll(fd, "HTTP/1.1 " + std::to_string(route.status) + " X\r\nConnection: close\r\nContent-Length: " +
                        std::to_string(route.body.size()) + "\r\n\r\n" + route.body);
        return false;
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::map<std::string, int> m_hits;
    std::vector<int> m_held;  // server thread only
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
