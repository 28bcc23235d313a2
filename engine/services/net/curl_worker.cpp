// CurlWorker: the multi-handle loop. The loop sleeps in curl_multi_poll and is woken by
// curl_multi_wakeup whenever a job is added or the worker is told to stop.
#include "engine/services/net/curl_worker.h"

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace engine {

// Runs curl transfers on one background thread and holds the set-up they share. add() starts the
// thread when there is none, puts the job in m_incoming under the mutex and wakes the loop. run()
// moves new jobs into its own map, drives them, and calls finished() without holding the lock.
// stop() sets a flag, joins the thread and then frees the multi handle.
void ensureCurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isFetchableUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t n = std::strlen(prefix);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void setCommonOptions(CURL* easy, const std::string& url, double connectTimeoutSeconds, char* errorBuffer) {
    // An empty buffer is how curlErrorText() knows that curl wrote no message.
    errorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for time-outs, which does not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutSeconds * 1000.0));
}

std::string curlErrorText(CURLcode result, const char* errorBuffer) {
    if (errorBuffer && errorBuffer[0]) return errorBuffer;
    return curl_easy_strerror(result);
}

CurlJob::CurlJob() {
    ensureCurlGlobalInit();
    m_easy = curl_easy_init();
}

CurlJob::~CurlJob() {
    if (m_easy) curl_easy_cleanup(m_easy);
}

CurlWorker::~CurlWorker() { stop(); }

void CurlWorker::add(std::unique_ptr<CurlJob> job) {
    std::lock_guard lock(m_mutex);
    if (!m_multi) {
        ensureCurlGlobalInit();
        m_multi = curl_multi_init();
        // Left true by an earlier stop(); without the reset a new thread would exit at once.
        m_stopping = false;
        m_thread = std::thread([this, multi = m_multi] { run(multi); });
    }
    m_incoming.push_back(std::move(job));
    curl_multi_wakeup(m_multi);
}

void CurlWorker::stop() {
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        if (!m_multi) return;
        m_stopping = true;
        curl_multi_wakeup(m_multi);
        thread = std::move(m_thread);
    }
    // Joined without the lock, because run() takes m_mutex on every pass and would otherwise never
    // get to see the flag.
    thread.join();
    std::lock_guard lock(m_mutex);
    curl_multi_cleanup(m_multi);
    m_multi = nullptr;
    // Also drops jobs added while the thread was being joined.
    m_incoming.clear();
}

void CurlWorker::run(CURLM* multi) {
    std::map<CURL*, std::unique_ptr<CurlJob>> active;
    for (;;) {
        std::vector<std::unique_ptr<CurlJob>> incoming;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) break;
            incoming.swap(m_incoming);
        }
        for (auto& job : incoming) {
            CURL* easy = job->easy();
            if (!easy) {
                job->finished(CURLE_OUT_OF_MEMORY);
                continue;
            }
            if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
                job->finished(CURLE_FAILED_INIT);
                continue;
            }
            active.emplace(easy, std::move(job));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            // Removing the handle invalidates msg, so the handle and result were copied out first.
            // It must also happen before the job is erased, as the job's destructor frees the
            // handle.
            curl_multi_remove_handle(multi, easy);
            auto it = active.find(easy);
            if (it == active.end()) continue;
            it->second->finished(result);
            active.erase(it);
        }
        // Waits at most 1000 ms. A wakeup sent while the loop is busy is remembered and ends the
        // next poll at once, so a job added meanwhile does not wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The jobs left in active free their easy handles when run() returns, so the handles are
    // detached first.
    for (auto& [easy, job] : active) curl_multi_remove_handle(multi, easy);
}

}  // namespace engine
