// The promotion fetch against the network fault matrix (test_support/http_test_server.h) and image
// bombs: whichever of its requests misbehaves — the rules text, the exit rules or the images — the
// fetch settles within the time-outs with nothing outstanding, stores no text over the readers'
// limit, and marks no image complete that is not a small, decodable image; a bomb is removed
// before it is decoded, and memory stays bounded.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>

#include "settings/settings_keys.h"
#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"
#include "engine/files/file_utils.h"
#include "engine/services/queue_pump.h"
#include "engine/services/services.h"
#include "test_support/temp_folder.h"
#include "promotion/promo_server.h"
#include "promotion/promotion.h"
#include "test_support/http_test_server.h"

namespace {

using engine::Services;
using test_support::HttpTestServer;
using test_support::NetworkFault;

constexpr const char* kImagePaths[] = {"/img/thumb.png", "/img/ad.png", "/img/exit.png"};

long peakRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A server whose every path answers as set; paths not set answer a small valid PNG.
class FaultServer {
public:
    FaultServer() : m_server([this](const std::string& path) { return respond(path); }) {}
    void set(const std::string& path, HttpTestServer::Response r) {
        std::lock_guard lock(m_mutex);
        m_routes[path] = std::move(r);
    }
    std::string url(const std::string& path) const { return m_server.url(path); }
    std::string base() const { return m_server.base(); }

private:
    HttpTestServer::Response respond(const std::string& path) {
        std::lock_guard lock(m_mutex);
        auto it = m_routes.find(path);
        if (it != m_routes.end()) return it->second;
        HttpTestServer::Response ok;
        ok.body = m_png;
        return ok;
    }
    std::mutex m_mutex;
    std::map<std::string, HttpTestServer::Response> m_routes;
    const std::string m_png = promotion::test::pngBytes(64, 64);
    HttpTestServer m_server;  // last: its thread starts once the routes exist
};

class PromotionFaultsBase {
protected:
    PromotionFaultsBase() {
        engine::Log::setEcho(false);
        engine::MainThreadQueue::instance().drain();
        engine::FileUtils::getInstance().setWritablePath(m_folder.path());
        Services::installSettings(std::make_unique<engine::SettingsStore>(m_folder.file("settings.json")));
        Services::installHttp(std::make_unique<engine::HttpClient>(engine::HttpOptions{1.0, 2.0, 1024 * 1024}));
        // 1 s without a byte ends a download; the file's total limit is then 4 + 1 + 1 s.
        Services::installDownloader(std::make_unique<engine::Downloader>(
            engine::DownloadOptions{1.0, 1.0, 8 * 1024 * 1024, 8.0 * 1024 * 1024}));
        app::Settings::setStore(&Services::settings());
        for (auto key : {app::kDownloadAdImageComplete, app::kDownloadExitImageComplete, app::kDownloadThumbImageComplete})
            app::Settings::set(key, false);
        Promotion::instance()->resetForTest();
        Promotion::setBaseUrl(m_server.base());
    }
    ~PromotionFaultsBase() {
        app::Settings::setStore(nullptr);
        Services::uninstallAll();
        Promotion::instance()->resetForTest();
        engine::FileUtils::getInstance().reset();
        engine::MainThreadQueue::instance().drain();
        engine::Log::setEcho(true);
    }

    void serveTexts() {
        m_server.set(Promotion::kRulesPath,
                     {200, "a=on|b=off|c=3|d=7|e=2|f=com.a.one,com.a.two,com.a.three,com.a.four|g=" +
                               m_server.url(kImagePaths[0]) + "|h=com.a.big|i=" + m_server.url(kImagePaths[1]) + "\n"});
        m_server.set(Promotion::kExitRulesPath,
                     {200, "<ids>com.e.a,com.e.b,com.e.c,com.e.d</ids><img>" + m_server.url(kImagePaths[2]) + "</img>\n"});
    }

    // Starts the fetch and pumps until nothing is outstanding (and stays so); false on a hang.
    bool fetchSettles() {
        Promotion::instance()->callForLinks();
        auto idle = [] { return Services::http().outstanding() == 0 && Services::downloader().outstanding() == 0; };
        // The slowest fault: a text at its 2 s total, then an image at its 6 s limit.
        if (!engine::test::pumpUntil(idle, std::chrono::milliseconds(12000))) return false;
        engine::test::pumpFor(std::chrono::milliseconds(200));
        return idle();
    }

    int imagesComplete() const {
        return int(app::Settings::get(app::kDownloadAdImageComplete)) + int(app::Settings::get(app::kDownloadThumbImageComplete)) +
               int(app::Settings::get(app::kDownloadExitImageComplete));
    }
    bool noImageFileLeft() const {
        for (const char* f : {Promotion::kAdImageFile, Promotion::kNewImageFile, Promotion::kExitImageFile})
            if (std::filesystem::exists(m_folder.file(f))) return false;
        return true;
    }

    testing_support::TempFolder m_folder;
    FaultServer m_server;
};

// Which request misbehaves.
enum class Where { RulesText, ExitText, Images };

class PromotionFaultTest : public PromotionFaultsBase,
                           public ::testing::TestWithParam<std::tuple<NetworkFault, Where>> {};

TEST_P(PromotionFaultTest, SettlesWithinTheTimeOutsAndKeepsOnlyGoodData) {
    const auto [fault, where] = GetParam();
    serveTexts();
    if (where == Where::RulesText) m_server.set(Promotion::kRulesPath, networkFaultResponse(fault, Promotion::kRulesPath));
    if (where == Where::ExitText) m_server.set(Promotion::kExitRulesPath, networkFaultResponse(fault, Promotion::kExitRulesPath));
    if (where == Where::Images)
        for (const char* path : kImagePaths) m_server.set(path, networkFaultResponse(fault, path));
    const long rssBefore = peakRssKiB();

    ASSERT_TRUE(fetchSettles()) << "the fetch is still waiting";
    EXPECT_LT(peakRssKiB() - rssBefore, 50 * 1024);
    for (auto key : {app::kRulesMetaResponce, app::kRulesExitMetaResponce})
        EXPECT_LE(app::Settings::get(key).size(), promotion::kMaxTextBytes);
    if (where == Where::Images) {
        EXPECT_EQ(imagesComplete(), 0);
        EXPECT_TRUE(noImageFileLeft());
    } else {
        // The other text's image still arrives; the broken text's never does.
        EXPECT_LE(imagesComplete(), where == Where::RulesText ? 1 : 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, PromotionFaultTest,
    ::testing::Combine(::testing::ValuesIn(test_support::allNetworkFaults()),
                       ::testing::Values(Where::RulesText, Where::ExitText, Where::Images)),
    [](const auto& info) {
        const Where where = std::get<1>(info.param);
        return std::string(test_support::networkFaultName(std::get<0>(info.param))) +
               (where == Where::RulesText ? "InRules" : where == Where::ExitText ? "InExitRules" : "InImages");
    });

// Image bombs: a few bytes whose header states a size far over the promotion's budget, in each
// format the decoder takes, a real (decodable) image just too large, and a format it never takes.
std::string le16(uint32_t v) { return {char(v & 0xff), char((v >> 8) & 0xff)}; }
std::string le32(uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }
std::string be32(uint32_t v) { return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)}; }

std::string bmpBomb() {  // 70 bytes stating 20000 × 20000 at 24 bits
    std::string info = le32(40) + le32(20000) + le32(20000) + le16(1) + le16(24) + le32(0) + le32(0) + le32(2835) +
                       le32(2835) + le32(0) + le32(0);
    return "BM" + le32(70) + le32(0) + le32(54) + info + std::string(16, '\x7f');
}
std::string jpegBomb() {  // start of image, then a frame header stating 20000 × 20000
    return std::string("\xff\xd8\xff\xc0\x00\x11\x08", 7) + char(20000 >> 8) + char(20000 & 0xff) + char(20000 >> 8) +
           char(20000 & 0xff) + std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9", 12);
}
std::string pngHeaderBomb() {  // signature and a header chunk stating 30000 × 30000 (CRC not checked first)
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(30000) + be32(30000) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0) + std::string(32, '\0');
}
std::string gifBomb() { return "GIF89a" + le16(65535) + le16(65535) + std::string("\xf7\x00\x00", 3) + std::string(64, '\0'); }

struct Bomb {
    const char* name;
    std::string (*bytes)();
};

class PromotionImageBombTest : public PromotionFaultsBase, public ::testing::TestWithParam<Bomb> {};

TEST_P(PromotionImageBombTest, IsRemovedUndecodedAndMemoryStaysBounded) {
    serveTexts();
    const std::string bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty());
    for (const char* path : kImagePaths) m_server.set(path, {200, bytes});
    const long rssBefore = peakRssKiB();
    ASSERT_TRUE(fetchSettles());
    EXPECT_LT(peakRssKiB() - rssBefore, 50 * 1024) << "decoded the bomb";
    EXPECT_EQ(imagesComplete(), 0);
    EXPECT_TRUE(noImageFileLeft());
}

INSTANTIATE_TEST_SUITE_P(Bombs, PromotionImageBombTest,
                         ::testing::Values(Bomb{"Bmp70Bytes", bmpBomb}, Bomb{"Jpeg20000", jpegBomb},
                                           Bomb{"PngHeader30000", pngHeaderBomb}, Bomb{"Gif65535", gifBomb},
                                           Bomb{"RealPng2000", [] { return promotion::test::pngBytes(2000, 2000); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
