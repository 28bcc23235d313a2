// LoopbackServer: the services tests' HTTP peer on loopback (tests/test_support/http_test_server.h).
// Routes: /hello (200 "hello lagoon"), /files/<name> (200, see contentOf), /big/<n> (n bytes with
// a Content-Length), /stream/<n> (n bytes chunked, no length), /drip/<n> (n bytes, one every
// 500 ms); anything else is 404 "not found".
#pragma once

#include <string>

#include "test_support/http_test_server.h"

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

    LoopbackServer() : m_server(&respond) {}

    std::string url(const std::string& path) const { return m_server.url(path); }

private:
    static test_support::HttpTestServer::Response respond(const std::string& path) {
        auto numberAfter = [&](size_t prefixLength) { return std::stoul(path.substr(prefixLength)); };
        if (path == "/hello") return {200, "hello lagoon"};
        if (path.rfind("/files/", 0) == 0) return {200, contentOf(path.substr(7))};
        if (path.rfind("/big/", 0) == 0) return {200, std::string(numberAfter(5), 'x')};
        if (path.rfind("/stream/", 0) == 0) return {200, std::string(numberAfter(8), 'y'), true};
        if (path.rfind("/drip/", 0) == 0) return {200, std::string(numberAfter(6), 'z'), false, false, 500};
        return {404, "not found"};
    }

    test_support::HttpTestServer m_server;
};

}  // namespace engine::test
