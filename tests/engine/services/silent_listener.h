// SilentListener: a socket on 127.0.0.1 that listens but never accepts, reads or answers: the
// kernel completes connections, so clients connect and then wait for ever. Also gives a port that
// refuses connections (bound once, then closed).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace engine::test {

class SilentListener {
public:
    SilentListener() : m_fd(bindLoopback(&m_port)) { ::listen(m_fd, 16); }
    ~SilentListener() { ::close(m_fd); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // A loopback port that nothing listens on.
    static int closedPort() {
        int port = 0;
        ::close(bindLoopback(&port));
        return port;
    }

private:
    static int bindLoopback(int* port) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        *port = ntohs(addr.sin_port);
        return fd;
    }

    int m_port = 0;
    int m_fd = -1;
};

}  // namespace engine::test
