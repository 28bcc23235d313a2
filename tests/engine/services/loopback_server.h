// LoopbackServer: a small real HTTP/1.1 server on 127.0.0.1 and an ephemeral port for one test,
// on raw sockets (the packaged cpp-httplib is a compiled library the test program does not link).
// One thread answers connections one at a time, each with "Connection: close".
// Routes: /hello (200 "hello lagoon"), /files/<name> (200, see contentOf), /big/<n> (n bytes with
// a Content-Length), /stream/<n> (n bytes chunked, no length); anything else is 404 "not found".
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace engine::test {

class LoopbackServer {
public:
    // What /files/<name> serves: "alpha" for "a", 200 000 bytes for "large", the name otherwise.
    static std::string contentOf(const std::string& name) {
        if (name == "a") return "alpha";
        if (name == "large") {
            std::string s(200000, '\0');
            for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + i % 26);
            return s;
        }
        return name;
    }

    LoopbackServer() {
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
    ~LoopbackServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    void serve() {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            answer(client);
            ::close(client);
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

    static void answer(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        auto numberAfter = [&](const char* prefix) { return std::stoul(path.substr(std::strlen(prefix))); };

        const std::string head = "Connection: close\r\nContent-Type: application/octet-stream\r\n";
        if (path.rfind("/stream/", 0) == 0) {
            size_t total = numberAfter("/stream/");
            if (!sendAll(fd, "HTTP/1.1 200 OK\r\n" + head + "Transfer-Encoding: chunked\r\n\r\n")) return;
            for (size_t sent = 0; sent < total;) {
                size_t n = std::min<size_t>(1000, total - sent);
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", n);
                if (!sendAll(fd, size + std::string(n, 'y') + "\r\n")) return;
                sent += n;
            }
            sendAll(fd, "0\r\n\r\n");
            return;
        }
        std::string status = "200 OK";
        std::string body;
        if (path == "/hello") {
            body = "hello lagoon";
        } else if (path.rfind("/files/", 0) == 0) {
            body = contentOf(path.substr(7));
        } else if (path.rfind("/big/", 0) == 0) {
            body.assign(numberAfter("/big/"), 'x');
        } else {
            status = "404 Not Found";
            body = "not found";
        }
        sendAll(fd, "HTTP/1.1 " + status + "\r\n" + head + "Content-Length: " + std::to_string(body.size()) +
                        "\r\n\r\n" + body);
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace engine::test
