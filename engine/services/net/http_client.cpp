// HttpClient: one curl job per request; results go through the main-thread queue behind a
// generation check so that nothing from before a shutdown is delivered after it.
#include "engine/services/net/http_client.h"

#include "engine/base/main_thread_queue.h"
#include "engine/services/net/curl_worker.h"
#include "engine/services/net/delivery_hold.h"

namespace engine {

// Turns each GET into a numbered request and brings its answer back to the main thread. A fetched
// request becomes a job that gathers the body under a cap on the worker and hands its result to
// post(); a refused URL or a replayed answer enters at post() too, so they all meet the same check
// and call-backs. That check compares a shared generation counter, which shutdown() bumps, before
// it touches the client.
class HttpJob : public CurlJob {
public:
    HttpJob(HttpClient* client, std::shared_ptr<std::atomic<uint64_t>> generation, uint64_t request, std::string url,
            std::string tag, HttpClient::Callback callback, const HttpOptions& options,
            std::shared_ptr<DeliveryHold> hold, uint64_t origin, std::shared_ptr<std::atomic<int>> inFlight)
        : m_client(client),
          m_hold(std::move(hold)),
          m_origin(origin),
          m_inFlight(std::move(inFlight)),
          m_generation(std::move(generation)),
          m_madeIn(m_generation->load()),
          m_request(request),
          m_url(std::move(url)),
          m_callback(std::move(callback)),
          m_maxBody(options.maxBodyBytes) {
        m_response.tag = std::move(tag);
        CURL* e = easy();
        if (!e) return;
        setCommonOptions(e, m_url, options.connectTimeoutSeconds, m_errorBuffer);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutSeconds * 1000.0));
        // Ends a transfer early when the server announces a size over the cap; onData() catches a
        // body whose size was not announced.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBody));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpJob::onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    }

    void finished(CURLcode result) override {
        if (result == CURLE_OK) {
            curl_easy_getinfo(easy(), CURLINFO_RESPONSE_CODE, &m_response.status);
        } else {
            // A failed transfer may have left part of a body; it is dropped so that a response
            // with an error carries neither body nor status.
            m_response.body.clear();
            m_response.status = 0;
            // Stopping in onData() reaches here as a plain write error, so m_overCap is what tells
            // an oversized body from other failures.
            m_response.error = m_overCap || result == CURLE_FILESIZE_EXCEEDED
                                   ? "body larger than " + std::to_string(m_maxBody) + " bytes"
                                   : curlErrorText(result, m_errorBuffer);
        }
        HttpClient::post(m_client, m_generation, m_madeIn, m_request, std::move(m_url), std::move(m_response),
                         std::move(m_callback), m_hold, m_origin);
        // After the answer is queued or held: whoever sees nothing in flight finds it there. A
        // shutdown meanwhile has set the count to nothing already.
        if (m_generation->load() == m_madeIn) m_inFlight->fetch_sub(1);
    }

private:
    static size_t onData(char* data, size_t size, size_t count, void* self) {
        auto* job = static_cast<HttpJob*>(self);
        size_t n = size * count;
        // A body that exactly fills the cap is kept: with a cap of 10 and 8 bytes held, a chunk of
        // 2 is added and one of 3 stops the transfer.
        if (job->m_response.body.size() + n > job->m_maxBody) {
            job->m_overCap = true;
            return 0;  // aborts the transfer with a write error
        }
        job->m_response.body.append(data, n);
        return n;
    }

    HttpClient* m_client;  // used only on the main thread, after the generation check
    std::shared_ptr<DeliveryHold> m_hold;
    uint64_t m_origin;
    std::shared_ptr<std::atomic<int>> m_inFlight;
    std::shared_ptr<std::atomic<uint64_t>> m_generation;
    // Declared after m_generation because members are initialised in declaration order and this
    // one is read through it.
    uint64_t m_madeIn;
    uint64_t m_request;
    std::string m_url;
    HttpClient::Callback m_callback;
    size_t m_maxBody;
    HttpResponse m_response;
    bool m_overCap = false;
    char m_errorBuffer[CURL_ERROR_SIZE];
};

HttpClient::HttpClient(HttpOptions options)
    : m_options(options), m_generation(std::make_shared<std::atomic<uint64_t>>(0)) {}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::get(const std::string& url, const std::string& tag, Callback callback) {
    ++m_outstanding;
    // Counted before any branch, so refused and replayed requests use up a number too; a replay
    // that calls get() in the recorded order therefore gets the recorded numbers.
    const uint64_t request = ++m_requests;
    // Comes before the URL check, so a replayed request with an unsupported scheme also waits for
    // its recorded error.
    if (m_replayed) {
        m_waiting[request] = {url, tag, std::move(callback)};
        return;
    }
    const uint64_t origin = m_hold ? m_hold->nextOrigin() : 0;
    if (!isFetchableUrl(url)) {
        HttpResponse response;
        response.tag = tag;
        response.error = "unsupported URL scheme";
        post(this, m_generation, m_generation->load(), request, url, std::move(response), std::move(callback), m_hold,
             origin);
        return;
    }
    if (!m_worker) m_worker = std::make_unique<CurlWorker>();
    // Raised before the job is handed over, since the worker could finish it and count down first.
    m_inFlight->fetch_add(1);
    m_worker->add(std::make_unique<HttpJob>(this, m_generation, request, url, tag, std::move(callback), m_options,
                                            m_hold, origin, m_inFlight));
}

bool HttpClient::answerReplayed(uint64_t request, HttpResponse response) {
    auto it = m_waiting.find(request);
    if (it == m_waiting.end()) return false;
    Waiting waiting = std::move(it->second);
    m_waiting.erase(it);
    response.tag = waiting.tag;
    post(this, m_generation, m_generation->load(), request, std::move(waiting.url), std::move(response),
         std::move(waiting.callback), nullptr, 0);
    return true;
}

void HttpClient::shutdown() {
    // Bumped first: results the worker queues while it is being stopped are already stale.
    m_generation->fetch_add(1);
    m_worker.reset();
    m_waiting.clear();
    // Stale deliveries return before they count down, so the count is cleared here; m_requests
    // runs on, so a later get() does not reuse a number.
    m_outstanding = 0;
    m_inFlight->store(0);
}

void HttpClient::post(HttpClient* client, std::shared_ptr<std::atomic<uint64_t>> generation, uint64_t madeIn,
                      uint64_t request, std::string url, HttpResponse response, Callback callback,
                      const std::shared_ptr<DeliveryHold>& hold, uint64_t origin) {
    auto deliver = [client, generation = std::move(generation), madeIn, request,
                                      url = std::move(url), response = std::move(response),
                                      callback = std::move(callback)] {
        // Must come first: the client may be gone by now, while the counter is kept alive by this
        // closure's own reference.
        if (generation->load() != madeIn) return;
        --client->m_outstanding;
        if (client->m_observer) {
            client->m_observer({url, response.tag, response.status, response.body.size(), response.error});
        }
        if (client->m_tap) client->m_tap(request, response);
        if (callback) callback(response);
    };
    if (hold) hold->put(origin, 0, std::move(deliver));
    else MainThreadQueue::instance().post(std::move(deliver));
}

}  // namespace engine
