// Downloader: one curl job per file; a shared batch record counts the files still out and sends
// the batch report after the last file's own report. Reports go through the main-thread queue
// behind a generation check so that nothing from before a shutdown is delivered after it.
#include "engine/services/net/downloader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/main_thread_queue.h"
#include "engine/services/net/curl_worker.h"

namespace engine {

// download() turns a list of files into transfers that write to a temporary name and are renamed
// into place when complete or, in a replay, parks the list until reportReplayed() brings the
// recorded outcomes. Both routes end in the same deliver methods, run from the main-thread queue.
// Jobs and queued reports share the batch record, which lives until the last of them lets go. In a
// fetched batch, an atomic count of files still out decides who queues the batch report.
// shutdown() raises the generation number, and a report from an older generation is dropped when
// its turn comes.
struct DownloadBatch : std::enable_shared_from_this<DownloadBatch> {
    Downloader* owner = nullptr;  // used only on the main thread, after the generation check
    std::shared_ptr<std::atomic<uint64_t>> generation;
    uint64_t madeIn = 0;
    uint64_t number = 0;
    std::string id;
    DownloadCallbacks callbacks;
    size_t total = 0;
    // Files not yet reported, plus one held by download() until it has handed out every file.
    std::atomic<size_t> remaining{1};
    std::atomic<size_t> failed{0};
    std::vector<DownloadItem> replayedItems;  // a replayed batch's files not reported yet (main thread)

    // Any thread.
    template <typename Fn>
    void postOnMain(Fn fn) {
        // Holding self keeps the batch alive until the report runs, even when its last job is
        // already destroyed.
        MainThreadQueue::instance().post([self = shared_from_this(), fn = std::move(fn)] {
            // Compared when the report runs, not when it is queued: a batch made in generation 0
            // is dropped once shutdown() has made it 1. This check must come before any use of
            // owner, which may be gone by then.
            if (self->generation->load() != self->madeIn) return;
            fn(*self);
        });
    }

    // Main thread: each report as it is delivered, fetched or replayed.
    void deliverProgress(const std::string& fileId, uint64_t received, uint64_t announced) {
        using K = DownloadTapReport::Kind;
        if (owner->m_tap) owner->m_tap(number, {K::Progress, fileId, {}, {}, received, announced});
        if (callbacks.onProgress) callbacks.onProgress(fileId, received, announced);
    }
    // The observer and the tap hear of the file before the callback runs, so whatever the callback
    // starts is recorded after it.
    void deliverFile(const DownloadItem& item, const std::string& error) {
        if (owner->m_observer) owner->m_observer({item.url, item.path, item.id, error.empty() ? "ok" : error});
        if (owner->m_tap) owner->m_tap(number, {DownloadTapReport::Kind::File, item.id, item.path, error});
        if (error.empty()) {
            if (callbacks.onSuccess) callbacks.onSuccess(item.id);
        } else if (callbacks.onError) {
            callbacks.onError(item.id, error);
        }
    }
    void deliverBatch(const std::string& error) {
        // Lowered before the callbacks, so code they call no longer counts this batch as
        // outstanding.
        --owner->m_outstanding;
        if (owner->m_observer) owner->m_observer({"", "", id, error.empty() ? "ok" : error, true});
        if (owner->m_tap) owner->m_tap(number, {DownloadTapReport::Kind::Batch, id, {}, error});
        if (error.empty()) {
            if (callbacks.onSuccess) callbacks.onSuccess(id);
        } else if (callbacks.onError) {
            callbacks.onError(id, error);
        }
    }

    // Any thread, once per file: its report, then the batch's if it was the last one out.
    void fileDone(const DownloadItem& item, std::string error) {
        // The failure is counted and the file's report queued before release() gives up this
        // file's share. Whoever takes the last share therefore reads the full failure count and
        // queues the batch report behind every file's report.
        if (!error.empty()) failed.fetch_add(1);
        postOnMain([item, error = std::move(error)](DownloadBatch& b) { b.deliverFile(item, error); });
        release();
    }

    void release() {
        // fetch_sub returns the value before the subtraction, so exactly one caller sees 1,
        // whichever thread it is on.
        if (remaining.fetch_sub(1) != 1) return;
        size_t failures = failed.load();
        // With 2 failures among 5 files the text is "2 of 5 files failed"; an empty text means
        // success.
        std::string error =
            failures == 0 ? "" : std::to_string(failures) + " of " + std::to_string(total) + " files failed";
        postOnMain([error](DownloadBatch& b) { b.deliverBatch(error); });
    }
};

namespace {

// A replayed file put where a download would have put it, the same way (a ".part" renamed over the
// path); the error text, or empty.
std::string storeReplayedFile(const std::string& content, const DownloadItem& item, uint64_t maxBytes) {
    const std::string& path = item.path;
    if (content.empty()) return "no recorded content for " + path;
    // Only a regular file within the cap a fetched file has: a FIFO or a device would block the
    // frame or never end (symbolic links are followed, as the copy would).
    std::error_code ec;
    // A missing recording passes both checks below and is left to copy_file, whose error becomes
    // the returned text.
    const std::filesystem::file_status status = std::filesystem::status(content, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "the recorded file " + content + " is not a regular file";
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(content, ec) > maxBytes)
        return "file larger than " + std::to_string(maxBytes) + " bytes";
    ec.clear();
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const std::string temp = path + ".part";
    // Copied rather than moved, so the recording stays in place for another replay.
    std::filesystem::copy_file(content, temp, std::filesystem::copy_options::overwrite_existing, ec);
    // Checked while still under the temporary name, so refused content never replaces a file
    // already at the path.
    if (!ec && item.verify) {
        if (std::string refused = item.verify(temp, path); !refused.empty()) {
            ::unlink(temp.c_str());
            return refused;
        }
    }
    if (!ec) std::filesystem::rename(temp, path, ec);
    // Covers a failed copy as well as a failed rename; either way the temporary file is removed.
    if (ec) {
        ::unlink(temp.c_str());
        return "cannot store " + path + ": " + ec.message();
    }
    return {};
}

}  // namespace

class DownloadJob : public CurlJob {
public:
    DownloadJob(std::shared_ptr<DownloadBatch> batch, DownloadItem item, const DownloadOptions& options)
        : m_batch(std::move(batch)), m_item(std::move(item)), m_temp(m_item.path + ".part"),
          m_maxBytes(options.maxFileBytes) {
        CURL* e = easy();
        if (!e) return;
        setCommonOptions(e, m_item.url, options.connectTimeoutSeconds, m_errorBuffer);
        // A response status of 400 or above fails the transfer, so an error page is not stored as
        // the file.
        curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // With the limit above, a transfer slower than one byte per second for this long is
        // aborted. The floor of 1 matters because curl takes 0 as no limit: 0.5 seconds would be
        // cut to 0.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(options.stallTimeoutSeconds)));
        // Lets curl refuse a file by its announced size; onData() enforces the same cap on the
        // bytes that arrive.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBytes));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutSeconds() * 1000.0));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &DownloadJob::onData);
        // curl keeps this pointer for the whole transfer, so the job must stay at one address; it
        // is held by unique_ptr and cannot be copied.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    }

    ~DownloadJob() override {
        closeFile();
        // Also reached by jobs abandoned without finished(), so a stopped transfer leaves no
        // partial file.
        if (!m_committed) ::unlink(m_temp.c_str());
    }

    void finished(CURLcode result) override {
        std::string error;
        if (result == CURLE_OK) {
            error = commit();
        } else if (m_overCap || result == CURLE_FILESIZE_EXCEEDED) {
            error = "file larger than " + std::to_string(m_maxBytes) + " bytes";
        } else if (!m_writeError.empty()) {
            error = m_writeError;
        } else {
            error = curlErrorText(result, m_errorBuffer);
        }
        // The partial file is removed before the report is queued, since the main thread may act
        // on the report at once.
        if (!error.empty()) {
            closeFile();
            ::unlink(m_temp.c_str());
        }
        m_batch->fileDone(m_item, std::move(error));
    }

private:
    static size_t onData(char* data, size_t size, size_t count, void* self) {
        auto* job = static_cast<DownloadJob*>(self);
        size_t n = size * count;
        // Tested before writing, so the file never passes the cap: with a cap of 1000 and 900
        // bytes received, a block of 200 is refused whole. Returning 0 makes curl end the transfer
        // with a write error, and m_overCap tells finished() the real reason.
        if (job->m_received + n > job->m_maxBytes) {
            job->m_overCap = true;
            return 0;
        }
        // The file is opened at the first block of data, so a transfer that fails earlier creates
        // neither a directory nor a temporary file.
        if (!job->openFile() || std::fwrite(data, 1, n, job->m_file) != n) {
            // The text is built here because later calls may change errno before finished() runs.
            if (job->m_writeError.empty()) job->m_writeError = "cannot write " + job->m_temp + ": " + std::strerror(errno);
            return 0;
        }
        job->m_received += n;
        job->reportProgress();
        return n;
    }

    bool openFile() {
        if (m_file) return true;
        std::error_code ignored;
        std::filesystem::path parent = std::filesystem::path(m_item.path).parent_path();
        // A failure here needs no handling of its own: the fopen below then fails and its errno is
        // reported.
        if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
        m_file = std::fopen(m_temp.c_str(), "wb");
        return m_file != nullptr;
    }

    void closeFile() {
        if (m_file) std::fclose(m_file);
        m_file = nullptr;
    }

    // The finished file goes to disk before the rename, so the name never points at a torn file.
    std::string commit() {
        // An empty body may bring no call to onData(), so the file is created here and an empty
        // download still yields a file.
        if (!openFile()) return "cannot write " + m_temp + ": " + std::strerror(errno);
        bool ok = std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
        // fclose stands first in the condition so that it runs even when the flush or sync failed;
        // the pointer is then cleared so closeFile() does not close it twice.
        ok = std::fclose(m_file) == 0 && ok;
        m_file = nullptr;
        // The check gets the temporary path to read and the final path for reference, before the
        // rename makes the content visible.
        if (ok && m_item.verify) {
            if (std::string refused = m_item.verify(m_temp, m_item.path); !refused.empty()) return refused;
        }
        if (!ok || std::rename(m_temp.c_str(), m_item.path.c_str()) != 0) {
            return "cannot store " + m_item.path + ": " + std::strerror(errno);
        }
        // From here the temporary name is no longer this job's, and the destructor leaves it
        // alone.
        m_committed = true;
        return {};
    }

    void reportProgress() {
        // curl gives -1 when the server announced no length; that is passed on as a total of 0.
        curl_off_t announced = -1;
        curl_easy_getinfo(easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        uint64_t total = announced > 0 ? static_cast<uint64_t>(announced) : 0;
        if (total > 0) {
            int percent = static_cast<int>(std::min<uint64_t>(100, m_received * 100 / total));
            // One report per whole percent: of 1000 bytes, 255 received gives 25, 259 is skipped
            // and 260 gives 26. Starting from -1 lets 0 percent be reported too.
            if (percent <= m_lastPercent) return;
            m_lastPercent = percent;
        } else {
            // Without a known total, a report goes out only after at least 65,536 further bytes.
            if (m_received - m_lastReported < 64 * 1024) return;
        }
        m_lastReported = m_received;
        // The values are copied because the job may be destroyed before the main thread runs the
        // report.
        m_batch->postOnMain([id = m_item.id, received = m_received, total](DownloadBatch& b) {
            b.deliverProgress(id, received, total);
        });
    }

    std::shared_ptr<DownloadBatch> m_batch;
    DownloadItem m_item;
    // Must stay declared after m_item: the constructor builds it from m_item.path, as the
    // parameter has been moved from by then.
    std::string m_temp;
    uint64_t m_maxBytes;
    std::FILE* m_file = nullptr;
    uint64_t m_received = 0;
    uint64_t m_lastReported = 0;
    int m_lastPercent = -1;
    bool m_overCap = false;
    bool m_committed = false;
    std::string m_writeError;
    char m_errorBuffer[CURL_ERROR_SIZE];
};

// The generation counter is shared with the batches, so a report still queued after this object is
// destroyed can read it and find itself stale.
Downloader::Downloader(DownloadOptions options)
    : m_options(options), m_generation(std::make_shared<std::atomic<uint64_t>>(0)) {}

Downloader::~Downloader() { shutdown(); }

void Downloader::download(std::vector<DownloadItem> items, const std::string& batchId, DownloadCallbacks callbacks) {
    auto batch = std::make_shared<DownloadBatch>();
    batch->owner = this;
    batch->generation = m_generation;
    batch->madeIn = m_generation->load();
    batch->number = ++m_batches;
    batch->id = batchId;
    batch->callbacks = std::move(callbacks);
    batch->total = items.size();
    // Three files make the count 4, so files finishing while the loop still runs cannot bring it
    // to 0. An empty list leaves it at 1, and the release() at the end queues a successful batch
    // report.
    batch->remaining.fetch_add(items.size());
    ++m_outstanding;
    // A replayed batch never releases its count; its end comes from the recorded batch report. Its
    // URLs are not checked and no worker is started.
    if (m_replayed) {
        batch->replayedItems = std::move(items);
        m_waiting[batch->number] = std::move(batch);
        return;
    }
    for (auto& item : items) {
        if (!isFetchableUrl(item.url)) {
            // Refused files take the same route as failed transfers: they count towards the
            // batch's failures and are reported from the queue, not from inside this call.
            batch->fileDone(item, "unsupported URL scheme");
        } else if (item.path.empty()) {
            batch->fileDone(item, "no storage path");
        } else {
            // Created on first need, which also serves a download made after shutdown() has
            // dropped the earlier worker.
            if (!m_worker) m_worker = std::make_unique<CurlWorker>();
            m_worker->add(std::make_unique<DownloadJob>(batch, std::move(item), m_options));
        }
    }
    batch->release();
}

// Returns false when the batch is not waiting or the file is not among those it has left; nothing
// is queued then.
bool Downloader::reportReplayed(uint64_t number, const DownloadTapReport& report, const std::string& content) {
    auto it = m_waiting.find(number);
    if (it == m_waiting.end()) return false;
    // A copy, not a reference, because the batch case erases the map entry and still needs the
    // batch.
    std::shared_ptr<DownloadBatch> batch = it->second;
    using K = DownloadTapReport::Kind;
    switch (report.kind) {
        case K::Progress:
            batch->postOnMain([id = report.id, received = report.received, total = report.total](DownloadBatch& b) {
                b.deliverProgress(id, received, total);
            });
            return true;
        case K::File: {
            std::vector<DownloadItem>& items = batch->replayedItems;
            // The first match is taken and then erased, so two files with the same id are served
            // by two successive reports.
            auto item = std::find_if(items.begin(), items.end(), [&](const DownloadItem& i) { return i.id == report.id; });
            if (item == items.end()) return false;
            DownloadItem done = std::move(*item);
            items.erase(item);
            // A recorded failure touches no file. A recorded success is stored now, before its
            // callback is queued, and can still turn into an error if storing fails.
            std::string error = report.error.empty() ? storeReplayedFile(content, done, m_options.maxFileBytes) : report.error;
            batch->postOnMain([done = std::move(done), error = std::move(error)](DownloadBatch& b) {
                b.deliverFile(done, error);
            });
            return true;
        }
        case K::Batch:
            m_waiting.erase(it);
            // The recorded error is passed on as it stands; failures while storing replayed files
            // do not alter it.
            batch->postOnMain([error = report.error](DownloadBatch& b) { b.deliverBatch(error); });
            return true;
    }
    return false;
}

void Downloader::shutdown() {
    // Bumped first: reports the worker queues while it is being stopped are already stale.
    m_generation->fetch_add(1);
    // The worker goes before the bookkeeping below is cleared; a later download() makes a new one
    // under the new generation.
    m_worker.reset();
    m_waiting.clear();
    // Reports dropped as stale never reach deliverBatch(), so their batches have to be taken off
    // the count here.
    m_outstanding = 0;
}

}  // namespace engine
