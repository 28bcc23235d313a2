// The promotion fetch against a real server on loopback: the full fetch and its settings writes in
// order, a server that is down, missing or broken images, a server that never answers, shutdown with
// a request outstanding, what a later callForLinks sends, and the shared call-back counter.
#include "promotion/promotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"
#include "engine/files/file_utils.h"
#include "engine/services/queue_pump.h"
#include "engine/services/services.h"
#include "test_support/temp_folder.h"
#include "promotion/promo_server.h"
#include "settings/settings_keys.h"

namespace {

using namespace std::chrono_literals;
using engine::Services;
using engine::test::pumpFor;
using engine::test::pumpUntil;
using promotion::test::PromoServer;

// Gives each test its own folder, settings store, HTTP client, downloader and local server, and
// records settings writes and download reports in one list. Tests set the server's answers, call
// callForLinks and pump the main thread until a condition holds.
class PromotionTest : public ::testing::Test {
protected:
    PromotionTest() {
        // Work queued by an earlier test must not reach this one, since the queue outlives the
        // fixture.
        engine::MainThreadQueue::instance().drain();
        engine::FileUtils::getInstance().setWritablePath(m_folder.path());
        Services::installSettings(std::make_unique<engine::SettingsStore>(m_folder.file("settings.json")));
        // The 1.0 is the total time-out in seconds. The tests with a silent server wait for it, so
        // a larger value here also needs longer waits there.
        Services::installHttp(std::make_unique<engine::HttpClient>(engine::HttpOptions{2.0, 1.0, 1024 * 1024}));
        Services::installDownloader(std::make_unique<engine::Downloader>());
        // The typed settings work on the store that Services owns, which is why the destructor
        // detaches this pointer before it uninstalls the services.
        app::Settings::setStore(&Services::settings());
        // The observer is in place before the reset below, so it sees those writes too; m_writes
        // is cleared afterwards.
        Services::settings().setObserver([this](const engine::SettingWrite& w) { m_writes.push_back(describe(w)); });
        // Reports go into the same list as the writes, so a test can check which report a flag
        // followed. A batch report carries its id, as in "download:exitLoader:ok"; a single file's
        // reads "download:file:" and the result.
        Services::downloader().setObserver([this](const engine::DownloadReport& r) {
            m_writes.push_back("download:" + (r.batch ? r.id : std::string("file")) + ":" + r.result);
        });
        // The splash's reset.
        for (auto key : {app::kRulesMetaResponce, app::kRulesExitMetaResponce, app::kExitImagePath,
                         app::kAdImagePath, app::kNewImagePath})
            app::Settings::set(key, Promotion::kNone);
        // Starts true, so that each "laodingImages=false" a test sees comes from a failed request.
        app::Settings::set(app::kLaodingImages, true);
        for (auto key : {app::kDownloadAdImageComplete, app::kDownloadExitImageComplete,
                         app::kDownloadThumbImageComplete})
            app::Settings::set(key, false);
        m_writes.clear();
        // Promotion is one instance for the whole program; without this the call-back counter
        // would carry over from the test before.
        promotion()->resetForTest();
        Promotion::setBaseUrl(m_server.base() + "/");
    }
    // The settings pointer goes first, then the services with their observers. This body runs
    // before the members are destroyed, so m_writes still exists while an observer could fire. The
    // last drain removes what the shutdown left in the queue.
    ~PromotionTest() override {
        app::Settings::setStore(nullptr);
        Services::uninstallAll();
        promotion()->resetForTest();
        engine::FileUtils::getInstance().reset();
        engine::MainThreadQueue::instance().drain();
    }

    static Promotion* promotion() { return Promotion::instance(); }

    // Exactly one get_if matches the stored type. Texts over 12 characters become "<text>",
    // because paths and server addresses change from run to run, while a short one such as "NULL"
    // stays readable.
    static std::string describe(const engine::SettingWrite& w) {
        std::string v;
        if (auto b = std::get_if<bool>(&w.value)) v = *b ? "true" : "false";
        if (auto i = std::get_if<int32_t>(&w.value)) v = std::to_string(*i);
        if (auto s = std::get_if<std::string>(&w.value)) v = s->size() > 12 ? "<text>" : *s;
        return w.key + "=" + v;
    }
    // Gives the first match, or m_writes.size() when there is none, so callers must check the
    // result before they rely on it.
    size_t indexOf(const std::string& entry) const {
        return size_t(std::find(m_writes.begin(), m_writes.end(), entry) - m_writes.begin());
    }
    int count(const std::string& entry) const { return int(std::count(m_writes.begin(), m_writes.end(), entry)); }

    // Built at run time because the image addresses contain the server's own. The names "apps" and
    // "ad" differ from those in the parser test, which is fine as fields count by position.
    std::string rulesText() const {
        return "promo=on|promo2=off|useCase=3|load=7|show=2|apps=com.a.one,com.a.two,com.a.three,com.a.four|thumb=" +
               m_server.url("/img/thumb.png") + "|app=com.a.big|ad=" + m_server.url("/img/ad.png") + "\n";
    }
    std::string exitText() const {
        return "<xml>\n<ids>com.e.one,com.e.two,com.e.three,com.e.four</ids>\n<img>" + m_server.url("/img/exit.png") +
               "</img>\n</xml>\n";
    }
    // Call this before callForLinks, or the two text requests find nothing to fetch.
    void serveTexts() {
        m_server.set(Promotion::kRulesPath, {200, rulesText()});
        m_server.set(Promotion::kExitRulesPath, {200, exitText()});
    }
    // The three sizes differ and all are small enough to be accepted, the largest being 400 × 400
    // = 160000 pixels.
    void serveImages() {
        m_server.set("/img/thumb.png", {200, promotion::test::pngBytes(300, 300)});
        m_server.set("/img/ad.png", {200, promotion::test::pngBytes(96, 64)});
        m_server.set("/img/exit.png", {200, promotion::test::pngBytes(400, 400)});
    }
    // The condition for a fetch that should succeed. Where images are broken it never becomes
    // true, so those tests wait for the call-back count.
    bool allComplete() const {
        return app::Settings::get(app::kDownloadAdImageComplete) && app::Settings::get(app::kDownloadThumbImageComplete) &&
               app::Settings::get(app::kDownloadExitImageComplete);
    }
    // Both text requests failed: each failure stores false under "laodingImages".
    bool bothFailed() const { return count("laodingImages=false") == 2; }

    testing_support::TempFolder m_folder;
    PromoServer m_server;
    std::vector<std::string> m_writes;  // settings writes and download reports, in order
};

// The images arrive in no fixed order, so the checks below only use orders that must hold: the
// writes within one answer, and each flag right behind its own report.
TEST_F(PromotionTest, FullFetchStoresTextsPathsAndFlagsInOrder) {
    serveTexts();
    serveImages();
    promotion()->callForLinks();
    // An assert, because every later check needs the finished fetch.
    ASSERT_TRUE(pumpUntil([&] { return allComplete(); }));

    // The text is stored exactly as received, with its final newline.
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), rulesText());
    EXPECT_EQ(app::Settings::get(app::kRulesExitMetaResponce), exitText());
    EXPECT_EQ(app::Settings::get(app::kUseCase), 3);
    EXPECT_EQ(app::Settings::get(app::kLoad), 7);
    EXPECT_EQ(app::Settings::get(app::kShow), 2);
    EXPECT_EQ(promotion()->exitRules().ids[2], "com.e.three");
    EXPECT_EQ(promotion()->rules().promotedAppId, "com.a.big");
    const std::string folder = engine::FileUtils::getInstance().getWritablePath();
    for (auto [key, file] : {std::pair{app::kAdImagePath, "adImage.png"}, {app::kNewImagePath, "newImage.png"},
                             {app::kExitImagePath, "exitImage.png"}}) {
        // File names are appended directly, so the writable path has to end with a separator.
        EXPECT_EQ(app::Settings::get(key), folder + file);
        EXPECT_TRUE(std::filesystem::exists(folder + file)) << file;
    }

    // The rules answer's writes, contiguous and in order.
    const std::vector<std::string> rulesWrites{
        "rulesMetaResponce=<text>", "useCase=3", "load=7", "show=2",
        "downloadThumbImageComplete=false", "newImagePath=<text>", "laodingImages=true",
        "downloadAdImageComplete=false", "adImagePath=<text>", "laodingImages=true"};
    // std::search finds the ten entries only as an unbroken run. The exit answer may come before
    // or after them, but a write in between would fail the test.
    EXPECT_NE(std::search(m_writes.begin(), m_writes.end(), rulesWrites.begin(), rulesWrites.end()), m_writes.end());
    const std::vector<std::string> exitWrites{"rulesExitMetaResponce=<text>", "downloadExitImageComplete=false",
                                              "exitImagePath=<text>", "laodingImages=true"};
    EXPECT_NE(std::search(m_writes.begin(), m_writes.end(), exitWrites.begin(), exitWrites.end()), m_writes.end());

    // A completion flag is set by the batch's own report only, never by the file's.
    for (auto [batch, key] : {std::pair{"exitLoader", "downloadExitImageComplete"},
                              {"promotionLoader", "downloadAdImageComplete"},
                              {"thumbLoader", "downloadThumbImageComplete"}}) {
        size_t report = indexOf(std::string("download:") + batch + ":ok");
        // indexOf gives the list's size for a report that never came, so this stops before that
        // value is taken for a position.
        ASSERT_LT(report, m_writes.size()) << batch;
        // The flag must be the very next entry: with the report at 20, "=true" must be at 21. As
        // indexOf returns the first match, a flag set earlier by the file's report would fail here
        // as well.
        EXPECT_EQ(indexOf(std::string(key) + "=true"), report + 1) << batch;
    }
    // Three images with two call-backs each, one for the file and one for its batch.
    EXPECT_EQ(promotion()->callbackCount(), 6);
    EXPECT_TRUE(app::Settings::get(app::kLaodingImages));
}

// A writable folder given relative to the current one: the downloaded images are checked as the
// files they are (never looked up through the asset folders), so they count and the rules stay.
TEST_F(PromotionTest, ARelativeWritableFolderKeepsTheImagesAndTheRules) {
    // The current folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path folder(m_folder.path());
    std::filesystem::current_path(folder.parent_path());
    // Only the last part of the path is used, which is relative to the parent folder entered just
    // above. It would be empty if the path ended with a separator.
    engine::FileUtils::getInstance().setWritablePath(folder.filename().string());
    engine::FileUtils::getInstance().addSearchPath(std::string(SLS_SOURCE_DIR) + "/assets/misc");  // as the game's
    serveTexts();
    serveImages();
    promotion()->callForLinks();
    // Kept in a variable and asserted after the folder is restored; an assert here would leave the
    // process in the temporary folder.
    const bool complete = pumpUntil([&] { return allComplete(); });
    std::filesystem::current_path(before);
    ASSERT_TRUE(complete);
    // Images judged unusable would come back as errors, and early errors clear these two texts.
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), rulesText());
    EXPECT_EQ(app::Settings::get(app::kRulesExitMetaResponce), exitText());
    for (const char* file : {"adImage.png", "newImage.png", "exitImage.png"})
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
}

TEST_F(PromotionTest, ALaterCallSendsOnlyWhatIsMissingAndDownloadsNothingTwice) {
    serveTexts();
    serveImages();
    promotion()->callForLinks();
    ASSERT_TRUE(pumpUntil([&] { return allComplete(); }));

    // Panel image downloaded and "laodingImages" true: no rules request. Exit flag cleared: the exit
    // rules are fetched again, but the exit sheet is not downloaded a second time.
    app::Settings::set(app::kDownloadExitImageComplete, false);
    promotion()->callForLinks();
    // This shows only that the request reached the server. The answer still has to be handled,
    // hence the wait for the second write.
    ASSERT_TRUE(pumpUntil([&] { return m_server.hits(Promotion::kExitRulesPath) == 2; }));
    // The result is ignored on purpose, as the count is checked after the extra pumping, which
    // also gives an unwanted download time to show up.
    pumpUntil([&] { return count("rulesExitMetaResponce=<text>") == 2; }, 2000ms);
    pumpFor(100ms);
    EXPECT_EQ(count("rulesExitMetaResponce=<text>"), 2);
    EXPECT_EQ(m_server.hits(Promotion::kRulesPath), 1);
    EXPECT_EQ(m_server.hits("/img/exit.png"), 1);
    // Even a direct call must not fetch the sheet again.
    promotion()->downLoadImageExit();
    pumpFor(100ms);
    EXPECT_EQ(m_server.hits("/img/exit.png"), 1);
    // The flag is set by a batch report, and no new batch ran, so the false written above remains.
    EXPECT_FALSE(app::Settings::get(app::kDownloadExitImageComplete));
}

TEST_F(PromotionTest, ServerDownOrNoServerFailsBothRequests) {
    // Nothing is expected to listen on port 1, so the first round is a refused connection; the
    // second has no server address at all.
    for (const std::string base : {"http://127.0.0.1:1", ""}) {
        SCOPED_TRACE(base);
        // Without this the two failures of the first round would satisfy bothFailed in the second
        // before any answer came.
        m_writes.clear();
        Promotion::setBaseUrl(base);
        promotion()->callForLinks();
        ASSERT_TRUE(pumpUntil([&] { return bothFailed(); }));
        // The value is the one from the fixture's reset, since a failed request writes no text.
        EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");
        EXPECT_EQ(app::Settings::get(app::kRulesExitMetaResponce), "NULL");
        EXPECT_FALSE(app::Settings::get(app::kDownloadExitImageComplete));
        EXPECT_EQ(m_writes.size(), 2u);  // nothing but the two failures
    }
}

// Answers that cannot be used: the reason is logged and nothing of them is stored.
struct RefusedAnswer {
    const char* name;
    int status;
    size_t bodyBytes;
    const char* logged;
};
void PrintTo(const RefusedAnswer& c, std::ostream* os) { *os << c.name; }

// Combines the promotion fixture with a parameter; the fixture is already a Test, so only the
// parameter interface is added.
class RefusedAnswerTest : public PromotionTest, public ::testing::WithParamInterface<RefusedAnswer> {};

TEST_P(RefusedAnswerTest, IsLoggedWithItsReasonAndNotStored) {
    const RefusedAnswer& c = GetParam();
    std::vector<std::string> lines;
    // The observer holds a reference to the local list, so it has to be removed before the
    // function ends.
    engine::Log::setObserver([&](const engine::LogRecord& r) { lines.push_back(r.text); });
    m_server.set(Promotion::kRulesPath, {c.status, std::string(c.bodyBytes, 'a')});
    m_server.set(Promotion::kExitRulesPath, {c.status, std::string(c.bodyBytes, 'a')});
    promotion()->callForLinks();
    // Not an assert: on a time-out the function must go on and remove the log observer below.
    EXPECT_TRUE(pumpUntil([&] { return bothFailed(); }));
    engine::Log::setObserver({});
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");
    EXPECT_EQ(app::Settings::get(app::kRulesExitMetaResponce), "NULL");
    for (const char* which : {"rules: no answer (", "exit rules: no answer ("}) {
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            // The line must begin with the text. A search anywhere would let "exit rules: no
            // answer (" also count for the shorter "rules: no answer (".
            return l.rfind(which, 0) == 0 && l.find(c.logged) != std::string::npos;
        });
        EXPECT_TRUE(found) << which << c.logged;
    }
}

// The last case has status 200 and is refused for its length alone. Its size follows kMaxTextBytes
// but the expected message holds the number 65536, so a change of the constant needs a change here
// too.
INSTANTIATE_TEST_SUITE_P(Answers, RefusedAnswerTest,
                         ::testing::Values(RefusedAnswer{"NotFound", 404, 10, "status 404"},
                                           RefusedAnswer{"ServerError", 500, 0, "status 500"},
                                           RefusedAnswer{"LongerThanTheParsersRead", 200,
                                                         promotion::kMaxTextBytes + 1, "more than 65536"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Images that never become usable: missing on the server, not images at all, or real images
// larger than a promotion image may be.
class BrokenImagesTest : public PromotionTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BrokenImagesTest, LeaveFlagsFalseAndNoFiles) {
    serveTexts();
    // "Missing" leaves all three paths unset on the server, so not even the files arrive.
    const bool arrive = GetParam() != "Missing";
    for (const char* path : {"/img/thumb.png", "/img/ad.png", "/img/exit.png"}) {
        if (GetParam() == "NotImages") m_server.set(path, {200, "<html>certainly not an image</html>"});
        // A real PNG of 1100 × 1000 = 1100000 pixels, so it can only be refused for its size.
        if (GetParam() == "OverThePixelBudget") m_server.set(path, {200, promotion::test::pngBytes(1100, 1000)});
    }
    promotion()->callForLinks();
    // No flag ever turns true here, so the end of the run is known by the count: three images with
    // two call-backs each.
    ASSERT_TRUE(pumpUntil([&] { return promotion()->callbackCount() == 6; }));
    pumpFor(50ms);
    EXPECT_FALSE(app::Settings::get(app::kDownloadAdImageComplete) || app::Settings::get(app::kDownloadThumbImageComplete) ||
                 app::Settings::get(app::kDownloadExitImageComplete));
    // Only the exit text is checked when files arrive. The second call-back may be a success or an
    // error depending on the order of arrival, so the rules text has no fixed outcome.
    if (arrive) {
        // Every file arrived (a success call-back each), so the first call-back of the run was no
        // error and the exit text stays.
        EXPECT_EQ(app::Settings::get(app::kRulesExitMetaResponce), exitText());
    } else {
        // The first two call-backs are errors: both stored texts are cleared.
        EXPECT_EQ(app::Settings::get(app::kRulesExitMetaResponce), "NULL");
        EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");
    }
    const std::string folder = engine::FileUtils::getInstance().getWritablePath();
    for (const char* file : {"adImage.png", "newImage.png", "exitImage.png"})
        EXPECT_FALSE(std::filesystem::exists(folder + file)) << file;
}
INSTANTIATE_TEST_SUITE_P(Images, BrokenImagesTest, ::testing::Values("Missing", "NotImages", "OverThePixelBudget"),
                         [](const auto& info) { return info.param; });

TEST_F(PromotionTest, AServerThatNeverAnswersEndsAtTheTotalTimeOut) {
    // The third value makes the server take the request and never answer it.
    m_server.set(Promotion::kRulesPath, {200, "", true});
    m_server.set(Promotion::kExitRulesPath, {200, "", true});
    promotion()->callForLinks();
    // The client's total time-out is 1 s here; the deadline leaves ample room.
    ASSERT_TRUE(pumpUntil([&] { return bothFailed(); }, 8000ms));
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");
    EXPECT_EQ(Services::http().options().connectTimeoutSeconds, Promotion::kConnectTimeoutSeconds);
}

TEST_F(PromotionTest, ShutdownWithARequestOutstandingDeliversNoAnswer) {
    m_server.set(Promotion::kRulesPath, {200, "", true});
    m_server.set(Promotion::kExitRulesPath, {200, "", true});
    promotion()->callForLinks();
    // Both requests must have reached the server first; otherwise the shutdown could come before
    // there is anything outstanding.
    ASSERT_TRUE(pumpUntil([&] { return m_server.hits(Promotion::kRulesPath) + m_server.hits(Promotion::kExitRulesPath) == 2; }));
    Services::http().shutdown();
    pumpFor(1500ms);  // past the total time-out
    // Not even "laodingImages=false" may appear: a request cut off by the shutdown counts neither
    // as an answer nor as a failure.
    EXPECT_TRUE(m_writes.empty());
}

// Calls the call-backs directly, without a server, because what an error clears depends only on
// its place in the count.
TEST_F(PromotionTest, ErrorCallbacksShareTheCounterWithSuccesses) {
    // All four values differ from the fixture's reset, so each clearing can be seen.
    app::Settings::set(app::kRulesMetaResponce, "rules");
    app::Settings::set(app::kRulesExitMetaResponce, "exit");
    app::Settings::set(app::kDownloadAdImageComplete, true);
    app::Settings::set(app::kDownloadExitImageComplete, true);

    promotion()->errorCallback("u", "e");  // first: the exit data
    EXPECT_EQ(app::Settings::get(app::kRulesExitMetaResponce), "NULL");
    EXPECT_FALSE(app::Settings::get(app::kDownloadExitImageComplete));
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "rules");
    EXPECT_TRUE(app::Settings::get(app::kDownloadAdImageComplete));

    promotion()->errorCallback("u", "e");  // second: the rules data
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");
    EXPECT_FALSE(app::Settings::get(app::kDownloadAdImageComplete));

    // Put back so that a third error that still cleared the text would show.
    app::Settings::set(app::kRulesMetaResponce, "rules");
    promotion()->errorCallback("u", "e");  // third: nothing more
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "rules");

    // After one success the first error is the second call-back: it clears the rules data only.
    promotion()->resetForTest();
    app::Settings::set(app::kRulesExitMetaResponce, "exit");
    // Takes the first place in the count, so the error that follows is number two and the exit
    // text is never cleared in this run.
    promotion()->successCallback("http://x/file");
    promotion()->errorCallback("u", "e");
    EXPECT_EQ(promotion()->callbackCount(), 2);
    EXPECT_EQ(app::Settings::get(app::kRulesExitMetaResponce), "exit");
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");
}

}  // namespace
