// Downloader against a real server on loopback: batch reporting, failed and capped files leave
// nothing behind, other schemes, and shutdown; and a run's reports tapped, then handed to a
// replayed downloader.
#include "engine/services/net/downloader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/loopback_server.h"
#include "engine/services/queue_pump.h"
#include "engine/services/silent_listener.h"
#include "test_support/temp_folder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using test::pumpFor;
using test::pumpUntil;
using testing_support::readWhole;

// Everything the call-backs heard, in order: "ok:<id>", "error:<id>" and progress per id.
struct Heard {
    std::vector<std::string> reports;
    // Kept per identifier, because steps of files in the same batch may interleave; within one
    // identifier the order of arrival is preserved.
    std::map<std::string, std::vector<std::pair<uint64_t, uint64_t>>> progress;
    std::map<std::string, std::string> errors;

    // The call-backs, in the order success, error, progress, capture this object's address, so it
    // must not be moved or destroyed while they can still be called.
    DownloadCallbacks callbacks() {
        return {[this](const std::string& id) { reports.push_back("ok:" + id); },
                [this](const std::string& id, const std::string& e) {
                    reports.push_back("error:" + id);
                    errors[id] = e;
                },
                [this](const std::string& id, uint64_t got, uint64_t total) { progress[id].push_back({got, total}); }};
    }
    // Looks anywhere in the list, for files of one batch that may finish in either order.
    bool has(const std::string& report) const {
        return std::find(reports.begin(), reports.end(), report) != reports.end();
    }
};

// No "<name>.part" or other stray file is left in the folder.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    // Walks subfolders too and gives paths relative to the folder, as in "sub/dir/large.bin";
    // folders themselves are not listed, so an empty one left behind goes unnoticed.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), folder).string());
    // Directory iteration has no specified order, so sorting is what lets callers compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class DownloaderTest : public ::testing::Test {
protected:
    DownloaderTest() {
        // The queue is one instance shared by the whole process; draining it first keeps work left
        // by an earlier test from running inside this one.
        MainThreadQueue::instance().drain();
        m_downloader.setObserver([this](const DownloadReport& r) { m_trace.push_back(r); });
    }

    DownloadItem item(const std::string& urlPath, const std::string& file, const std::string& id) {
        return {m_server.url(urlPath), m_folder.file(file), id};
    }

    // Declared ahead of the downloader, the server and the folder are destroyed after it, so both
    // still exist while it is torn down.
    LoopbackServer m_server;
    testing_support::TempFolder m_folder;
    // The cap works out at 400000 bytes, twice the 200000 of the large file, so only tests that
    // lower it run into it.
    Downloader m_downloader{DownloadOptions{2.0, 5.0, 100000 * 4}};
    std::vector<DownloadReport> m_trace;
    Heard m_heard;
};

TEST_F(DownloaderTest, EachFileReportsThenTheBatch) {
    m_downloader.download({item("/files/a", "a.bin", "first"), item("/files/large", "sub/dir/large.bin", "second")},
                          "batch-1", m_heard.callbacks());
    // Nothing is called from inside download(): reports wait in the main-thread queue until
    // pumpUntil runs it. The three awaited next are two files and their batch.
    EXPECT_TRUE(m_heard.reports.empty());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.reports.size() == 3; }));

    EXPECT_TRUE(m_heard.has("ok:first"));
    EXPECT_TRUE(m_heard.has("ok:second"));
    // The files may finish in either order, but the batch has to come after both.
    EXPECT_EQ(m_heard.reports.back(), "ok:batch-1");
    EXPECT_EQ(readWhole(m_folder.file("a.bin")), "alpha");
    EXPECT_EQ(readWhole(m_folder.file("sub/dir/large.bin")), LoopbackServer::contentOf("large"));
    EXPECT_EQ(filesIn(m_folder.path()), (std::vector<std::string>{"a.bin", "sub/dir/large.bin"}));

    // Progress rises to the full size, which the server announced.
    const auto& steps = m_heard.progress["second"];
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), std::make_pair(uint64_t{200000}, uint64_t{200000}));
    // Strictly greater, so a step that repeats the previous byte count would fail as well as one
    // that goes back.
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].first, steps[i - 1].first);

    ASSERT_EQ(m_trace.size(), 3u);
    EXPECT_TRUE(m_trace.back().batch);
    EXPECT_EQ(m_trace.back().id, "batch-1");
    EXPECT_EQ(m_trace.back().result, "ok");
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(m_trace[i].batch);
        EXPECT_EQ(m_trace[i].result, "ok");
        // Either file may be traced first, so the expected path is picked by identifier instead of
        // by position.
        EXPECT_EQ(m_trace[i].path, m_trace[i].id == "first" ? m_folder.file("a.bin") : m_folder.file("sub/dir/large.bin"));
    }
}

TEST_F(DownloaderTest, AMissingFileIsAnErrorAndTheBatchReportsAnError) {
    m_downloader.download({item("/files/a", "a.bin", "good"), item("/nothing-here", "missing.bin", "bad")}, "batch-2",
                          m_heard.callbacks());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.reports.size() == 3; }));
    EXPECT_TRUE(m_heard.has("ok:good"));
    EXPECT_TRUE(m_heard.has("error:bad"));
    EXPECT_NE(m_heard.errors["bad"].find("404"), std::string::npos) << m_heard.errors["bad"];
    EXPECT_EQ(m_heard.reports.back(), "error:batch-2");
    EXPECT_EQ(m_heard.errors["batch-2"], "1 of 2 files failed");
    // One failure does not undo the rest: the file that arrived stays, even though its batch
    // reports an error.
    EXPECT_EQ(filesIn(m_folder.path()), (std::vector<std::string>{"a.bin"}));
    ASSERT_EQ(m_trace.size(), 3u);
    EXPECT_EQ(m_trace.back().result, "1 of 2 files failed");
}

TEST_F(DownloaderTest, OversizedFilesAreErrorsAndKeepTheOlderFile) {
    // The cap of 1000 is inclusive: /big/1001 is one byte over and fails, /big/1000 meets it
    // exactly and arrives, and /stream/5000 is well beyond it.
    m_downloader.setOptions({2.0, 5.0, 1000});
    testing_support::writeWhole(m_folder.file("old.bin"), "older content");
    m_downloader.download({item("/big/1001", "old.bin", "sized"), item("/stream/5000", "streamed.bin", "chunked"),
                           item("/big/1000", "fits.bin", "fits")},
                          "batch-3", m_heard.callbacks());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.reports.size() == 4; }));
    EXPECT_NE(m_heard.errors["sized"].find("larger than 1000 bytes"), std::string::npos) << m_heard.errors["sized"];
    EXPECT_NE(m_heard.errors["chunked"].find("larger than 1000 bytes"), std::string::npos) << m_heard.errors["chunked"];
    EXPECT_TRUE(m_heard.has("ok:fits"));
    EXPECT_EQ(m_heard.errors["batch-3"], "2 of 3 files failed");
    // A refused download must leave whatever is already at its target path as it was, so the
    // target may not be emptied or overwritten before the new content is accepted.
    EXPECT_EQ(readWhole(m_folder.file("old.bin")), "older content");
    EXPECT_EQ(filesIn(m_folder.path()), (std::vector<std::string>{"fits.bin", "old.bin"}));
}

TEST_F(DownloaderTest, FailuresWithoutAnAnswerAreErrorsToo) {
    // Three failures with no HTTP response behind them: a connection to a closed port, and two
    // schemes the downloader does not accept. Each still counts as a file report, so four are
    // awaited with the batch.
    std::string refused = "http://127.0.0.1:" + std::to_string(test::SilentListener::closedPort()) + "/x";
    m_downloader.download({{refused, m_folder.file("r.bin"), "refused"},
                           {"file:///etc/passwd", m_folder.file("p.bin"), "file-scheme"},
                           {"javascript:alert(1)", m_folder.file("j.bin"), "js"}},
                          "batch-4", m_heard.callbacks());
    EXPECT_TRUE(m_heard.reports.empty());  // even the scheme errors wait for the main-thread queue
    ASSERT_TRUE(pumpUntil([&] { return m_heard.reports.size() == 4; }));
    EXPECT_TRUE(m_heard.has("error:refused"));
    EXPECT_EQ(m_heard.errors["file-scheme"], "unsupported URL scheme");
    EXPECT_EQ(m_heard.errors["js"], "unsupported URL scheme");
    EXPECT_EQ(m_heard.reports.back(), "error:batch-4");
    EXPECT_TRUE(filesIn(m_folder.path()).empty());
}

// Bytes that keep coming just fast enough never stall the transfer: the total limit, scaled to the
// file cap, ends it (here 1 + 1 + 8 bytes at 8 bytes/s = 3 s, against a drip of 8 bytes in 4 s).
TEST_F(DownloaderTest, AFileThatDripsFasterThanTheStallLimitEndsAtItsTotalLimit) {
    Downloader slow{DownloadOptions{1.0, 1.0, 8, 8.0}};
    ASSERT_DOUBLE_EQ(DownloadOptions({1.0, 1.0, 8, 8.0}).totalTimeoutSeconds(), 3.0);
    slow.download({item("/drip/8", "drip.bin", "d")}, "batch", m_heard.callbacks());
    const auto started = std::chrono::steady_clock::now();
    // The wait is longer than the 6 s bound below, so a late end is still seen and then judged by
    // the clock. A drip left to finish would need about 4 s and meet that bound too; it is the
    // error reports that prove the limit cut it off.
    ASSERT_TRUE(pumpUntil([&] { return m_heard.has("error:batch"); }, std::chrono::milliseconds(8000)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
    EXPECT_TRUE(m_heard.has("error:d"));
    EXPECT_TRUE(filesIn(m_folder.path()).empty());
}

TEST_F(DownloaderTest, AnEmptyBatchSucceedsOnTheMainThread) {
    m_downloader.download({}, "nothing", m_heard.callbacks());
    // With no file to wait for, the result is known at once, yet it is still delivered through the
    // queue, so callers never hear back before download() returns.
    EXPECT_TRUE(m_heard.reports.empty());
    ASSERT_TRUE(pumpUntil([&] { return !m_heard.reports.empty(); }));
    EXPECT_EQ(m_heard.reports, (std::vector<std::string>{"ok:nothing"}));
}

TEST_F(DownloaderTest, ShutdownAbandonsTheBatchAndLeavesNoPartialFile) {
    test::SilentListener silent;
    m_downloader.download({{silent.url("/hang"), m_folder.file("hang.bin"), "hang"}, item("/files/a", "a.bin", "a")},
                          "batch-5", m_heard.callbacks());
    // Wait until the quick file has been reported to the queue, but run nothing.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // Only looks at the queue and does not drain it, so the quick file's report is still pending
    // when shutdown comes. The deadline keeps a lost report from hanging the test.
    while (MainThreadQueue::instance().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // Has to drop two things: the transfer still hanging on the silent server and the report
    // already queued. Pumping afterwards gives anything that survived the chance to show itself,
    // to the call-backs or to the observer.
    m_downloader.shutdown();
    pumpFor(100ms);
    EXPECT_TRUE(m_heard.reports.empty());
    EXPECT_TRUE(m_trace.empty());
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("hang.bin.part")));

    // A later batch starts afresh.
    m_downloader.download({item("/files/a", "again.bin", "again")}, "batch-6", m_heard.callbacks());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.reports.size() == 2; }));
    EXPECT_EQ(m_heard.reports, (std::vector<std::string>{"ok:again", "ok:batch-6"}));
}

TEST_F(DownloaderTest, TappedReportsReplayToTheSameCallBacksAndFiles) {
    // The run: a file that arrives (with progress), one that does not, the batch; each arriving
    // file is kept aside while it is at its path, as a recording keeps it.
    testing_support::TempFolder kept;
    // Each report is stored with its batch number, since the replay has to name the batch it
    // belongs to.
    std::vector<std::pair<uint64_t, DownloadTapReport>> tape;
    std::map<std::string, std::string> content;  // file id -> kept copy
    m_downloader.setReportTap([&](uint64_t batch, const DownloadTapReport& r) {
        tape.push_back({batch, r});
        // Progress, batch and failed-file reports have no file to keep. The copy is made inside
        // the tap because the downloaded file is at its path at that moment.
        if (r.kind == DownloadTapReport::Kind::File && r.error.empty()) {
            content[r.id] = kept.file(r.id);
            std::filesystem::copy_file(r.path, content[r.id]);
        }
    });
    // The empty batch takes number 1 and "promo" number 2. The replay must start its batches in
    // the same order for the numbers on the tape to match.
    m_downloader.download({}, "empty", m_heard.callbacks());
    m_downloader.download({item("/files/large", "large.bin", "large"), item("/nothing-here", "missing.bin", "missing")},
                          "promo", m_heard.callbacks());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.reports.size() == 4; }));

    // The replay: a fresh folder, nothing fetched until the tape says so.
    testing_support::TempFolder folder;
    Heard heard;
    std::vector<DownloadReport> trace;
    Downloader replayed;
    replayed.setReplayed(true);
    replayed.setObserver([&](const DownloadReport& r) { trace.push_back(r); });
    replayed.download({}, "empty", heard.callbacks());
    // The URLs are the real ones, so a replayed downloader that fetched anyway would get answers,
    // and the pumping below would bring reports that the next check rejects.
    replayed.download({{m_server.url("/files/large"), folder.file("large.bin"), "large"},
                       {m_server.url("/nothing-here"), folder.file("missing.bin"), "missing"}},
                      "promo", heard.callbacks());
    pumpFor(50ms);
    EXPECT_TRUE(heard.reports.empty());
    EXPECT_EQ(replayed.outstanding(), 2);
    for (const auto& [batch, report] : tape) {
        // Identifiers with no kept copy, such as "missing" or the batches, get an empty path from
        // the map. For "large" the path is known even at its progress reports, because the tape
        // was complete before the replay began.
        ASSERT_TRUE(replayed.reportReplayed(batch, report, content[report.id])) << report.id;
        // Draining after each report delivers it before the next is handed in, so the taped order
        // is also the order the call-backs hear.
        MainThreadQueue::instance().drain();
    }
    EXPECT_EQ(heard.reports, m_heard.reports);
    EXPECT_EQ(heard.progress, m_heard.progress);
    EXPECT_EQ(heard.errors, m_heard.errors);
    ASSERT_EQ(trace.size(), m_trace.size());
    // Paths are left out of the comparison, because the replay writes to a different folder.
    for (size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].id, m_trace[i].id);
        EXPECT_EQ(trace[i].result, m_trace[i].result);
    }
    EXPECT_EQ(readWhole(folder.file("large.bin")), LoopbackServer::contentOf("large"));
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"large.bin"}));
    EXPECT_EQ(replayed.outstanding(), 0);

    // A replay gone its own way: reports for batches, or files, that are not waiting are refused;
    // a file whose kept copy is missing arrives as an error, and no file is written.
    auto report = [](DownloadTapReport::Kind kind, const std::string& id) {
        DownloadTapReport r;
        r.kind = kind;
        r.id = id;
        return r;
    };
    // Batch 2 has already finished, so it no longer waits for anything. The new batch below
    // becomes number 3, where "other" is refused because the batch never asked for it.
    EXPECT_FALSE(replayed.reportReplayed(2, report(DownloadTapReport::Kind::Batch, "promo"), ""));
    replayed.download({{m_server.url("/files/a"), folder.file("a.bin"), "a"}}, "again", heard.callbacks());
    EXPECT_FALSE(replayed.reportReplayed(3, report(DownloadTapReport::Kind::File, "other"), ""));
    // Accepted, because "a" is waiting; the missing copy only comes to light when it is to be
    // stored, and reaches the caller through the error call-back, not through the return value.
    ASSERT_TRUE(replayed.reportReplayed(3, report(DownloadTapReport::Kind::File, "a"), kept.file("not-kept")));
    MainThreadQueue::instance().drain();
    // The file's error is the last thing heard: the batch does not close itself after its only
    // file, as its own report has not been replayed.
    EXPECT_EQ(heard.reports.back(), "error:a");
    EXPECT_NE(heard.errors["a"].find("cannot store"), std::string::npos) << heard.errors["a"];
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.bin")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.bin.part")));
}

}  // namespace
}  // namespace engine
