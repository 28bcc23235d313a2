// The downloader against the network fault matrix (test_support/http_test_server.h): for every
// misbehaviour the file and then its batch report once, within the file's total limit; a failed
// file leaves neither itself nor a partial file behind, a received one holds exactly the bytes
// sent, and a redirect never leaves http.
#include "engine/services/net/downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/services/queue_pump.h"
#include "test_support/temp_folder.h"
#include "test_support/http_test_server.h"

namespace engine {
namespace {

using test_support::NetworkFault;

// 1 s to connect, 1 s without a byte, 64 KiB at most, at 64 KiB/s at least: 3 s in all.
const DownloadOptions kOptions{1.0, 1.0, 64 * 1024, 64.0 * 1024.0};

bool received(NetworkFault fault) { return fault == NetworkFault::NulsAndBinary || fault == NetworkFault::NotAnImage; }

class DownloaderFaultTest : public ::testing::TestWithParam<NetworkFault> {};

TEST_P(DownloaderFaultTest, ReportsOnceWithinItsLimitAndLeavesNoPartialFile) {
    const NetworkFault fault = GetParam();
    test_support::HttpTestServer server([fault](const std::string& path) { return networkFaultResponse(fault, path); });
    testing_support::TempFolder folder;
    const std::string path = folder.file("got/file.bin");
    Downloader downloader(kOptions);
    std::vector<std::string> reports;
    const auto start = std::chrono::steady_clock::now();
    downloader.download({{server.url("/fault"), path, "file"}}, "batch",
                        {[&](const std::string& id) { reports.push_back("ok:" + id); },
                         [&](const std::string& id, const std::string&) { reports.push_back("error:" + id); }, nullptr});
    const auto limit = std::chrono::milliseconds(int(kOptions.totalTimeoutSeconds() * 1000) + 3000);
    ASSERT_TRUE(test::pumpUntil([&] { return reports.size() >= 2; }, limit)) << "no report within the limit";
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    test::pumpFor(std::chrono::milliseconds(50));
    EXPECT_LE(took, kOptions.totalTimeoutSeconds() + 1.0);
    EXPECT_EQ(downloader.outstanding(), 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    if (received(fault)) {
        EXPECT_EQ(reports, (std::vector<std::string>{"ok:file", "ok:batch"}));
        if (fault == NetworkFault::NulsAndBinary) {
            EXPECT_EQ(testing_support::readWhole(path), test_support::binaryBytes());
        }
    } else {
        EXPECT_EQ(reports, (std::vector<std::string>{"error:file", "error:batch"}));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, DownloaderFaultTest, ::testing::ValuesIn(test_support::allNetworkFaults()),
                         [](const auto& info) { return std::string(test_support::networkFaultName(info.param)); });

}  // namespace
}  // namespace engine
