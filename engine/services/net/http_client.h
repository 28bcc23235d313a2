// HttpClient: asynchronous HTTP GET with call-backs on the main thread. Transfers run on one worker
// thread (curl, see curl_worker.h); results are posted to MainThreadQueue. Depends on
// engine/base/main_thread_queue.h and engine/base/log.h.
//
// - Only http and https URLs are fetched; any other is an error, delivered like any other result.
// - A connect time-out and a total time-out bound every request, so a server that accepts and never
//   answers ends as an error. A body over maxBodyBytes is an error, never a truncated success.
// - shutdown() (and destruction) abandons every outstanding request: its call-back never runs,
//   even when already queued. A later get() starts a fresh worker.
// - Recording and replay: requests are numbered from 1 in the order get() is called. The answer
//   tap sees each answer, with its request's number, just before its call-back runs. A replayed
//   client fetches nothing: each request waits until answerReplayed() hands it the answer a
//   recording kept, which is then delivered like a fetched one (the queue, the observer, the
//   call-back), so a replay gets the same answers in the same frames.
// Main thread only (the worker is internal).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class CurlWorker;
class DeliveryHold;

struct HttpOptions {
    double connectTimeoutSeconds = 10.0;
    double totalTimeoutSeconds = 10.0;
    size_t maxBodyBytes = 1024 * 1024;
};

struct HttpResponse {
    std::string tag;
    long status = 0;     // 0 when no answer came
    std::string body;    // empty on error
    std::string error;   // empty when the server answered, whatever the status
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// The trace's `http` event: sent just before the call-back runs.
struct HttpReport {
    std::string url;
    std::string tag;
    long status = 0;
    size_t bytes = 0;
    std::string error;  // empty when answered
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using Observer = std::function<void(const HttpReport&)>;
    using AnswerTap = std::function<void(uint64_t request, const HttpResponse&)>;

    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Never calls `callback` before returning.
    void get(const std::string& url, const std::string& tag, Callback callback);
    void shutdown();
    // Requests made and not yet answered on the main thread (shutdown abandons them all).
    int outstanding() const { return m_outstanding; }
    // Fetched requests whose transfer has not finished on the worker yet (any thread).
    int inFlight() const { return m_inFlight->load(); }
    // Answers go to `hold` instead of the main-thread queue (see delivery_hold.h); null: straight
    // to the queue. Applies to requests made afterwards.
    void setHold(std::shared_ptr<DeliveryHold> hold) { m_hold = std::move(hold); }

    // Applies to requests made afterwards.
    void setOptions(HttpOptions options) { m_options = options; }
    const HttpOptions& options() const { return m_options; }
    void setObserver(Observer observer) { m_observer = std::move(observer); }
    void setAnswerTap(AnswerTap tap) { m_tap = std::move(tap); }

    // Applies to requests made afterwards.
    void setReplayed(bool replayed) { m_replayed = replayed; }
    bool replayed() const { return m_replayed; }
    // Delivers `response` (its tag is the request's) to replayed request `request`, in the next
    // drain of the main-thread queue. False when no such request is waiting (a replay that has
    // gone its own way); nothing is delivered then.
    bool answerReplayed(uint64_t request, HttpResponse response);

private:
    friend class HttpJob;
    struct Waiting {
        std::string url;
        std::string tag;
        Callback callback;
    };
    // Any thread: queues a result that runs only while the generation it was made in is current.
    static void post(HttpClient* client, std::shared_ptr<std::atomic<uint64_t>> generation, uint64_t madeIn,
                     uint64_t request, std::string url, HttpResponse response, Callback callback,
                     const std::shared_ptr<DeliveryHold>& hold, uint64_t origin);

    HttpOptions m_options;
    Observer m_observer;
    std::unique_ptr<CurlWorker> m_worker;
    // Bumped by shutdown(); shared with queued results, which may outlive the client.
    std::shared_ptr<std::atomic<uint64_t>> m_generation;
    int m_outstanding = 0;  // main thread only
    std::shared_ptr<std::atomic<int>> m_inFlight = std::make_shared<std::atomic<int>>(0);  // shared with the jobs
    std::shared_ptr<DeliveryHold> m_hold;
    uint64_t m_requests = 0;  // numbers handed out so far
    AnswerTap m_tap;
    bool m_replayed = false;
    std::map<uint64_t, Waiting> m_waiting;  // replayed requests not answered yet
};

}  // namespace engine
