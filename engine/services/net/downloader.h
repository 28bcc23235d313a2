// Downloader: asynchronous batches of files fetched to storage paths, with success, error and
// progress call-backs on the main thread. Transfers run on one worker thread (curl, see
// curl_worker.h). Depends on engine/base/main_thread_queue.h.
//
// Reporting for a batch: every file reports once, success or error, under its own identifier
// (progress reports for it come before that). Once every file has reported, the batch reports
// under the batch identifier: success when every file succeeded, otherwise an error saying how
// many failed. An empty batch reports success at once (on the main thread, like everything else).
//
// Files: a file is written to "<path>.part" and renamed over <path> only when complete, so a failed,
// capped or abandoned download leaves no partial file (and an older <path> stays as it was). Missing
// parent folders are created. An HTTP status of 400 or more is an error. Only http and https URLs
// are fetched. shutdown() (and destruction) abandons every batch: none of its call-backs run
// afterwards, even those already queued; a later download() starts a fresh worker.
//
// Recording and replay: batches are numbered from 1 in the order download() is called. The report
// tap sees every report (progress, a file's, the batch's), with its batch's number, just before its
// call-back runs. A replayed downloader fetches nothing: each batch waits for reportReplayed() to
// hand it the reports a recording kept, a file's content included, which are then delivered like
// fetched ones, so a replay gets the same reports in the same frames.
// Main thread only (the worker is internal).
#pragma once

#include <algorithm>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class CurlWorker;
struct DownloadBatch;

struct DownloadItem {
    std::string url;
    std::string path;
    std::string id;
    // Optional: looks at the complete file (`file`, still under its temporary name) before it is
    // renamed to `path`; a non-empty answer is the file's error, and no file is kept. Runs on the
    // worker thread for a fetched file (so heavy checks, such as decoding an image, cost no
    // frame), on the main thread for a replayed one.
    std::function<std::string(const std::string& file, const std::string& path)> verify = nullptr;
};

struct DownloadOptions {
    double connectTimeoutSeconds = 10.0;
    // A transfer that receives nothing for this long is an error.
    double stallTimeoutSeconds = 30.0;
    uint64_t maxFileBytes = 8 * 1024 * 1024;
    // The total limit of one file scales with its cap: connect + stall + maxFileBytes at this rate,
    // so a large file that moves is not cut off and one that drips just fast enough still ends.
    double minAverageBytesPerSecond = 32.0 * 1024.0;

    double totalTimeoutSeconds() const {
        return connectTimeoutSeconds + stallTimeoutSeconds +
               static_cast<double>(maxFileBytes) / std::max(1.0, minAverageBytesPerSecond);
    }
};

struct DownloadCallbacks {
    std::function<void(const std::string& id)> onSuccess;
    std::function<void(const std::string& id, const std::string& error)> onError;
    // Bytes received so far and the announced size (0 when the server gave none). Sent when the
    // whole percentage changes, or every 64 KiB when the size is unknown.
    std::function<void(const std::string& id, uint64_t received, uint64_t total)> onProgress;
};

// The trace's `download` event, sent just before the file's success or error call-back. The
// batch's own report has `batch` set and empty url and path.
struct DownloadReport {
    std::string url;
    std::string path;
    std::string id;
    std::string result;  // "ok" or the error text
    bool batch = false;
};

// One report as the tap sees it, and as a replay hands it back.
struct DownloadTapReport {
    enum class Kind { Progress, File, Batch };
    Kind kind = Kind::File;
    std::string id;      // the file's, or the batch's
    std::string path;    // File: where the file was stored (empty for a replay: the item's path is used)
    std::string error;   // File, Batch: empty on success
    uint64_t received = 0, total = 0;  // Progress
};

class Downloader {
public:
    using Observer = std::function<void(const DownloadReport&)>;
    using ReportTap = std::function<void(uint64_t batch, const DownloadTapReport&)>;

    explicit Downloader(DownloadOptions options = {});
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Never calls a call-back before returning.
    void download(std::vector<DownloadItem> items, const std::string& batchId, DownloadCallbacks callbacks);
    void shutdown();
    // Batches handed out whose own report has not been delivered on the main thread yet.
    int outstanding() const { return m_outstanding; }

    // Applies to batches started afterwards.
    void setOptions(DownloadOptions options) { m_options = options; }
    const DownloadOptions& options() const { return m_options; }
    void setObserver(Observer observer) { m_observer = std::move(observer); }
    void setReportTap(ReportTap tap) { m_tap = std::move(tap); }

    // Applies to batches started afterwards.
    void setReplayed(bool replayed) { m_replayed = replayed; }
    bool replayed() const { return m_replayed; }
    // Delivers `report` to replayed batch `batch` in the next drain of the main-thread queue. A
    // file's success first puts `content` (a file) at that item's path, as a download would; when
    // it cannot, the file reports that error instead. False when the batch (or, for a file, an item
    // of that id not yet reported) is not waiting: nothing is delivered then. The batch's own
    // report ends it.
    bool reportReplayed(uint64_t batch, const DownloadTapReport& report, const std::string& content);

private:
    friend class DownloadJob;
    friend struct DownloadBatch;

    DownloadOptions m_options;
    Observer m_observer;
    std::unique_ptr<CurlWorker> m_worker;
    // Bumped by shutdown(); shared with queued reports, which may outlive the downloader.
    std::shared_ptr<std::atomic<uint64_t>> m_generation;
    int m_outstanding = 0;  // main thread only
    uint64_t m_batches = 0;  // numbers handed out so far
    ReportTap m_tap;
    bool m_replayed = false;
    std::map<uint64_t, std::shared_ptr<DownloadBatch>> m_waiting;  // replayed batches not ended yet
};

}  // namespace engine
