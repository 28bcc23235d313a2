// HttpTestServer: a small real HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests that
// need a peer on loopback (the packaged cpp-httplib is a compiled library the test programs do not
// link). One thread answers connections one at a time with "Connection: close"; what it answers is
// up to the handler given at construction: a status and body (with a Content-Length, or chunked),
// or a "hang" that reads the request and holds the connection unanswered until the server stops.
// For fault tests it can also add header lines (a redirect's Location), stream a body of any size
// that it never holds whole, and reset the connection part of the way through the body.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class HttpTestServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        bool chunked = false;  // Transfer-Encoding: chunked, no length
        bool hang = false;     // never answered
        int dripMs = 0;        // the body is sent a byte at a time, this long apart
        std::string headers = {};  // more header lines, each ending with "\r\n"
        uint64_t streamBytes = 0;   // instead of `body`: this many bytes, made as they are sent
        long resetAfterBytes = -1;  // sends this much of the body, then resets the connection
    };
    using Handler = std::function<Response(const std::string& path)>;

    // The handler runs on the server's thread.
    explicit HttpTestServer(Handler handler) : m_handler(std::move(handler)) {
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
    ~HttpTestServer() {
        m_stop = true;
        m_thread.join();
        for (int fd : m_held) ::close(fd);
        ::close(m_fd);
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return m_port; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string url(const std::string& path) const { return base() + path; }

private:
    void serve() {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (answer(client)) m_held.push_back(client);
            else ::close(client);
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

    // True when the connection is to be held open (a hanging answer).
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
        const std::string path = request.substr(start, request.find(' ', start) - start);
        const Response r = m_handler(path);
        if (r.hang) return true;
        const std::string head = "HTTP/1.1 " + std::to_string(r.status) +
                                 " X\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n" + r.headers;
        if (r.streamBytes > 0) {
            streamBody(fd, head + "Content-Length: " + std::to_string(r.streamBytes) + "\r\n\r\n", r.streamBytes);
            return false;
        }
        if (r.resetAfterBytes >= 0) {
            const size_t part = std::min(r.body.size(), static_cast<size_t>(r.resetAfterBytes));
            sendAll(fd, head + "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n" + r.body.substr(0, part));
            // A zero linger time makes the close that follows a reset, not an orderly end.
            linger hard{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            return false;
        }
        if (r.dripMs > 0) {
            if (!sendAll(fd, head + "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n")) return false;
            for (char c : r.body) {
                if (m_stop || !sendAll(fd, std::string(1, c))) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(r.dripMs));
            }
            return false;
        }
        if (!r.chunked) {
            sendAll(fd, head + "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n" + r.body);
            return false;
        }
        if (!sendAll(fd, head + "Transfer-Encoding: chunked\r\n\r\n")) return false;
        for (size_t sent = 0; sent < r.body.size();) {
            const size_t n = std::min<size_t>(1000, r.body.size() - sent);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", n);
            if (!sendAll(fd, size + r.body.substr(sent, n) + "\r\n")) return false;
            sent += n;
        }
        sendAll(fd, "0\r\n\r\n");
        return false;
    }

    // Sends the head, then `bytes` bytes in pieces, until the peer stops taking them or the server
    // stops; never blocks for long on a peer that does not read.
    void streamBody(int fd, const std::string& head, uint64_t bytes) {
        if (!sendAll(fd, head)) return;
        const std::string piece(64 * 1024, 'x');
        while (bytes > 0 && !m_stop) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            if (p.revents & (POLLERR | POLLHUP)) return;
            const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, piece.size()));
            const ssize_t sent = ::send(fd, piece.data(), n, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (sent <= 0) return;
            bytes -= static_cast<uint64_t>(sent);
        }
    }

    Handler m_handler;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<int> m_held;  // server thread only
};

// The network fault matrix: each misbehaviour as the answer to a request for `path`. The tests of
// each network user run every row of it.
enum class NetworkFault {
    NeverAnswers, ByteDrip, ResetMidBody, HugeBody, NulsAndBinary, RedirectLoop, RedirectToFile, ServerError,
    NotAnImage
};

inline const std::vector<NetworkFault>& allNetworkFaults() {
    static const std::vector<NetworkFault> all = {
        NetworkFault::NeverAnswers, NetworkFault::ByteDrip,     NetworkFault::ResetMidBody,
        NetworkFault::HugeBody,     NetworkFault::NulsAndBinary, NetworkFault::RedirectLoop,
        NetworkFault::RedirectToFile, NetworkFault::ServerError, NetworkFault::NotAnImage};
    return all;
}

inline const char* networkFaultName(NetworkFault fault) {
    switch (fault) {
        case NetworkFault::NeverAnswers: return "NeverAnswers";
        case NetworkFault::ByteDrip: return "ByteDrip";
        case NetworkFault::ResetMidBody: return "ResetMidBody";
        case NetworkFault::HugeBody: return "HugeBody";
        case NetworkFault::NulsAndBinary: return "NulsAndBinary";
        case NetworkFault::RedirectLoop: return "RedirectLoop";
        case NetworkFault::RedirectToFile: return "RedirectToFile";
        case NetworkFault::ServerError: return "ServerError";
        case NetworkFault::NotAnImage: return "NotAnImage";
    }
    return "?";
}

// 4 KiB of every byte value, NULs included.
inline std::string binaryBytes() {
    std::string bytes(4096, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7) % 256);
    return bytes;
}

// A file that the redirect must never reach.
inline constexpr const char* kRedirectTarget = "file:///etc/passwd";

inline HttpTestServer::Response networkFaultResponse(NetworkFault fault, const std::string& path) {
    HttpTestServer::Response r;
    switch (fault) {
        case NetworkFault::NeverAnswers: r.hang = true; break;
        case NetworkFault::ByteDrip:  // 1,000 bytes, 5 a second: far longer than any time-out
            r.body = std::string(1000, 'd');
            r.dripMs = 200;
            break;
        case NetworkFault::ResetMidBody:
            r.body = std::string(10000, 'r');
            r.resetAfterBytes = 3000;
            break;
        case NetworkFault::HugeBody: r.streamBytes = 256ull * 1024 * 1024; break;
        case NetworkFault::NulsAndBinary: r.body = binaryBytes(); break;
        case NetworkFault::RedirectLoop:
            r.status = 302;
            r.headers = "Location: " + path + "\r\n";
            break;
        case NetworkFault::RedirectToFile:
            r.status = 302;
            r.headers = std::string("Location: ") + kRedirectTarget + "\r\n";
            break;
        case NetworkFault::ServerError:
            r.status = 500;
            r.body = "server error";
            break;
        case NetworkFault::NotAnImage: r.body = "<html><body>not an image</body></html>\n"; break;
    }
    return r;
}

}  // namespace test_support
