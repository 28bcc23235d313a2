// The HTTP client against the network fault matrix (test_support/http_test_server.h): for every
// misbehaviour the call-back runs once, on the main thread, within the time-outs; a body is never
// larger than the cap, a redirect never leaves http, and the memory the client takes stays small
// whatever the server sends.
#include "engine/services/net/http_client.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <optional>

#include "engine/services/queue_pump.h"
#include "test_support/http_test_server.h"

namespace engine {
namespace {

using test_support::NetworkFault;

constexpr double kConnectSeconds = 1.0;
constexpr double kTotalSeconds = 2.0;
constexpr size_t kMaxBody = 64 * 1024;

long peakRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What the client must give for each misbehaviour: an error, or an answer with this status.
struct Expected {
    bool error;
    long status = 0;
};

Expected expectedFor(NetworkFault fault) {
    switch (fault) {
        case NetworkFault::NulsAndBinary:
        case NetworkFault::NotAnImage: return {false, 200};
        case NetworkFault::ServerError: return {false, 500};
        // A redirect to another scheme is not followed: the redirect itself is the answer, or an error.
        case NetworkFault::RedirectToFile: return {false, 302};
        default: return {true};
    }
}

class HttpClientFaultTest : public ::testing::TestWithParam<NetworkFault> {};

TEST_P(HttpClientFaultTest, EndsOnceWithinTheTimeOutsAndTheCap) {
    const NetworkFault fault = GetParam();
    test_support::HttpTestServer server([fault](const std::string& path) { return networkFaultResponse(fault, path); });
    HttpClient client(HttpOptions{kConnectSeconds, kTotalSeconds, kMaxBody});
    int calls = 0;
    std::optional<HttpResponse> answer;
    const long rssBefore = peakRssKiB();
    const auto start = std::chrono::steady_clock::now();
    client.get(server.url("/fault"), "t", [&](const HttpResponse& r) {
        ++calls;
        answer = r;
    });
    ASSERT_TRUE(test::pumpUntil([&] { return calls > 0; }, std::chrono::milliseconds(int(kTotalSeconds * 1000) + 3000)))
        << "no answer within the time-outs";
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    test::pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.outstanding(), 0);
    EXPECT_LE(took, kTotalSeconds + 1.0);
    EXPECT_LE(answer->body.size(), kMaxBody);
    EXPECT_LT(peakRssKiB() - rssBefore, 64 * 1024) << "the client held much more than its cap";

    const Expected expected = expectedFor(fault);
    if (expected.error) {
        EXPECT_FALSE(answer->error.empty()) << "status " << answer->status;
        EXPECT_TRUE(answer->body.empty());
    } else if (fault == NetworkFault::RedirectToFile) {
        // Either way, nothing of the local file is ever delivered.
        EXPECT_TRUE(!answer->error.empty() || answer->status == expected.status) << answer->status;
        EXPECT_EQ(answer->body.find("root:"), std::string::npos);
    } else {
        EXPECT_TRUE(answer->error.empty()) << answer->error;
        EXPECT_EQ(answer->status, expected.status);
        if (fault == NetworkFault::NulsAndBinary) {
            EXPECT_EQ(answer->body, test_support::binaryBytes());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, HttpClientFaultTest, ::testing::ValuesIn(test_support::allNetworkFaults()),
                         [](const auto& info) { return std::string(test_support::networkFaultName(info.param)); });

}  // namespace
}  // namespace engine
