// CurlWorker: one background thread that runs any number of curl transfers at once on a multi
// handle. Used by HttpClient and Downloader; internal to engine/services/net (the only place curl
// appears). Depends on libcurl.
//
// Threading: add() and stop() may be called from any thread. Each job's finished() runs on the
// worker thread, once, when its transfer ends; jobs still running at stop() are destroyed without
// finished(). After stop(), the next add() starts a fresh thread and multi handle.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Once per process, before the first easy handle; thread-safe.
void ensureCurlGlobalInit();

// Only http and https URLs are fetched (the scheme compared without case).
bool isFetchableUrl(const std::string& url);

// Options every transfer shares: the URL, http/https only (redirects too), no signals, the connect
// time-out and an error buffer of CURL_ERROR_SIZE bytes that must outlive the transfer.
void setCommonOptions(CURL* easy, const std::string& url, double connectTimeoutSeconds, char* errorBuffer);

// The text for a failed transfer: the error buffer when curl filled it, else curl's own words.
std::string curlErrorText(CURLcode result, const char* errorBuffer);

class CurlJob {
public:
    CurlJob();
    virtual ~CurlJob();
    CurlJob(const CurlJob&) = delete;
    CurlJob& operator=(const CurlJob&) = delete;

    // Null only when curl could not allocate a handle.
    CURL* easy() const { return m_easy; }
    // Worker thread, once: the transfer ended with `result`.
    virtual void finished(CURLcode result) = 0;

private:
    CURL* m_easy = nullptr;
};

class CurlWorker {
public:
    CurlWorker() = default;
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    void add(std::unique_ptr<CurlJob> job);
    // Abandons every job and joins the thread.
    void stop();

private:
    void run(CURLM* multi);

    std::mutex m_mutex;
    std::vector<std::unique_ptr<CurlJob>> m_incoming;  // guarded by m_mutex
    bool m_stopping = false;                          // guarded by m_mutex
    CURLM* m_multi = nullptr;                         // guarded by m_mutex; owned while the thread runs
    std::thread m_thread;
};

}  // namespace engine
