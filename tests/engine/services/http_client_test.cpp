// HttpClient against a real server on loopback: answers, caps, failures, time-outs and shutdown;
// and a run's answers tapped, then handed to a replayed client.
#include "engine/services/net/http_client.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/services/loopback_server.h"
#include "engine/services/queue_pump.h"
#include "engine/services/silent_listener.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using test::pumpFor;
using test::pumpUntil;

// Sends requests from an HttpClient to a loopback server and checks what the call-backs and the
// observer receive. Outcomes wait in the MainThreadQueue until the test drains it, so fetch pairs
// a get with pumpUntil, and tests that want an outcome left undelivered watch the queue without
// draining it. The shutdown and destruction tests check that abandoned requests stay silent. The
// last test tapes one client's answers by request number and feeds them to a second client that
// fetches nothing.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        MainThreadQueue::instance().drain();  // nothing left over from another test
        m_client.setObserver([this](const HttpReport& r) { m_reports.push_back(r); });
    }

    // Starts a GET and pumps until its call-back ran.
    std::optional<HttpResponse> fetch(const std::string& url, const std::string& tag = "t") {
        std::optional<HttpResponse> got;
        m_client.get(url, tag, [&](const HttpResponse& r) { got = r; });
        // Running out of time is not reported here: got stays empty, and the tests assert that it
        // holds a value before they read it.
        pumpUntil([&] { return got.has_value(); });
        return got;
    }

    test::LoopbackServer m_server;
    // Connect and total time-outs in seconds, then the body cap in bytes. The cap is low so that
    // /big/1000 and /big/1001 fall on either side of it.
    HttpClient m_client{HttpOptions{2.0, 5.0, 1000}};
    std::vector<HttpReport> m_reports;
};

struct Answer {
    const char* name;
    const char* path;
    // 0 when the client gives an error in place of an answer, as in the over-cap cases, although
    // the server itself replied with 200.
    long status;
    size_t bodySize;     // when answered
    const char* error;   // part of the error text, or "" when answered
};

// Test names carry the case; this keeps ctest from printing the bytes of the struct.
void PrintTo(const Answer& c, std::ostream* os) { *os << c.name; }


class HttpAnswerTest : public HttpClientTest, public ::testing::WithParamInterface<Answer> {};

// The case's name is also sent as the request's tag, so each case checks that the tag comes back
// with the outcome.
TEST_P(HttpAnswerTest, GivesStatusBodyOrError) {
    const Answer& a = GetParam();
    auto r = fetch(m_server.url(a.path), a.name);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->tag, a.name);
    EXPECT_EQ(r->status, a.status);
    // A 404 is an answer, not an error, so NotFound takes the else branch. Over the cap the body
    // must be empty: the part already received is not handed on.
    if (*a.error) {
        EXPECT_NE(r->error.find(a.error), std::string::npos) << r->error;
        EXPECT_TRUE(r->body.empty());
        EXPECT_FALSE(r->ok());
    } else {
        EXPECT_EQ(r->error, "");
        EXPECT_EQ(r->body.size(), a.bodySize);
    }
}

// The cap is inclusive: 1000 bytes pass and 1001 fail. /stream sends no length in advance, so
// ChunkedOverCap can only be caught by counting bytes as they arrive.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpAnswerTest,
    ::testing::Values(Answer{"Ok", "/hello", 200, 12, ""}, Answer{"NotFound", "/nothing-here", 404, 9, ""},
                      Answer{"ExactlyAtCap", "/big/1000", 200, 1000, ""},
                      Answer{"LengthOverCap", "/big/1001", 0, 0, "larger than 1000 bytes"},
                      Answer{"ChunkedOverCap", "/stream/5000", 0, 0, "larger than 1000 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, AnswersAndErrorsAreReportedToTheObserver) {
    auto ok = fetch(m_server.url("/hello"), "news");
    ASSERT_TRUE(ok && ok->ok());
    EXPECT_EQ(ok->body, "hello lagoon");
    // A connection that fails takes the same path as an answer: one call-back and one report, both
    // with the same error text.
    auto refused = fetch("http://127.0.0.1:" + std::to_string(test::SilentListener::closedPort()) + "/x", "ads");
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->error.empty());

    ASSERT_EQ(m_reports.size(), 2u);
    EXPECT_EQ(m_reports[0].url, m_server.url("/hello"));
    EXPECT_EQ(m_reports[0].tag, "news");
    EXPECT_EQ(m_reports[0].status, 200);
    EXPECT_EQ(m_reports[0].bytes, 12u);
    EXPECT_EQ(m_reports[0].error, "");
    EXPECT_EQ(m_reports[1].tag, "ads");
    EXPECT_EQ(m_reports[1].error, refused->error);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersEndsAtTheTotalTimeOut) {
    test::SilentListener silent;
    // The total limit falls to 0.3 s while the connect limit stays at 2 s, so the total one must
    // end the request, well inside the 5 s that fetch pumps.
    m_client.setOptions({2.0, 0.3, 1000});
    auto r = fetch(silent.url("/hang"));
    ASSERT_TRUE(r.has_value()) << "no call-back";
    EXPECT_EQ(r->status, 0);
    EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
}

TEST_F(HttpClientTest, OtherSchemesAreErrorsDeliveredLaterOnTheMainThread) {
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://x", "httpx://x", "http:/x", ""}) {
        bool called = false;
        HttpResponse got;
        m_client.get(url, "s", [&](const HttpResponse& r) {
            called = true;
            got = r;
        });
        // Even a URL refused at once must not call back from inside get; the outcome waits for the
        // queue to be drained.
        EXPECT_FALSE(called) << url;
        ASSERT_TRUE(pumpUntil([&] { return called; })) << url;
        EXPECT_EQ(got.tag, "s");
        EXPECT_FALSE(got.error.empty()) << url;
    }
}

TEST_F(HttpClientTest, ShutdownAbandonsOutstandingAndQueuedCallBacks) {
    test::SilentListener silent;
    int calls = 0;
    m_client.get(silent.url("/hang"), "waiting", [&](const HttpResponse&) { ++calls; });
    m_client.get(m_server.url("/hello"), "queued", [&](const HttpResponse&) { ++calls; });
    // Let the answered one reach the queue without running it.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // pumpUntil would not do here, because it drains the queue and so would run the very call-back
    // that has to be left waiting.
    while (MainThreadQueue::instance().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(MainThreadQueue::instance().empty());
    // One request is still in flight and one outcome is queued. The pumping that follows would run
    // either call-back if it had survived the shutdown.
    m_client.shutdown();
    pumpFor(100ms);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(m_reports.empty());

    // A later request starts afresh.
    auto r = fetch(m_server.url("/hello"));
    ASSERT_TRUE(r && r->ok());
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, DestroyingTheClientAbandonsItsCallBacks) {
    int calls = 0;
    {
        // The ftp failure may be what fills the queue first, so /hello can be either in flight or
        // already answered when the scope ends. The counter outlives the client, so a stray
        // call-back would be counted.
        HttpClient client;
        client.get(m_server.url("/hello"), "gone", [&](const HttpResponse&) { ++calls; });
        client.get("ftp://x", "gone", [&](const HttpResponse&) { ++calls; });
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (MainThreadQueue::instance().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }
    pumpFor(50ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ManyRequestsAtOnceEachAnswerOnce) {
    // A good answer adds 1 and a failed one 100, so a count of 1 means one good answer, 2 a
    // duplicate and 100 a single failure.
    std::map<std::string, int> answered;
    for (int i = 0; i < 20; ++i) {
        std::string tag = std::to_string(i).insert(0, 1, 'r');  // not "r" + ...: a false GCC 12 -Wrestrict
        m_client.get(m_server.url(i % 2 ? "/hello" : "/big/500"), tag,
                     [&answered](const HttpResponse& r) { answered[r.tag] += r.ok() ? 1 : 100; });
    }
    ASSERT_TRUE(pumpUntil([&] { return answered.size() == 20; }));
    // Every tag has been heard by now; the extra pumping gives a duplicate time to show up.
    pumpFor(20ms);
    for (const auto& [tag, count] : answered) EXPECT_EQ(count, 1) << tag;
}

TEST_F(HttpClientTest, TappedAnswersReplayToTheSameCallBacksAndReports) {
    // What a run hears, in the order it hears it: the call-backs and the observer's reports.
    struct Heard {
        std::vector<std::string> calls;
        std::vector<std::string> reports;
    };
    // Both clients get the same four requests in the same order, which is what lets the request
    // numbers on the tape fit the replayed client.
    auto ask = [this](HttpClient& client, Heard& heard) {
        for (const char* path : {"/hello", "/nothing-here", "/big/1001"})
            client.get(m_server.url(path), path, [&heard](const HttpResponse& r) {
                heard.calls.push_back(r.tag + " " + std::to_string(r.status) + " " + r.body + "|" + r.error);
            });
        client.get("ftp://x", "scheme", [&heard](const HttpResponse& r) { heard.calls.push_back(r.tag + "|" + r.error); });
    };
    auto observe = [](HttpClient& client, Heard& heard) {
        client.setObserver([&heard](const HttpReport& r) {
            heard.reports.push_back(r.url + " " + r.tag + " " + std::to_string(r.status) + " " +
                                    std::to_string(r.bytes) + "|" + r.error);
        });
    };
    Heard live;
    // Kept in order of delivery, which may differ from the order of asking. Replaying in this
    // order makes the two runs comparable line by line.
    std::vector<std::pair<uint64_t, HttpResponse>> tape;
    HttpClient fetched{HttpOptions{2.0, 5.0, 1000}};
    observe(fetched, live);
    fetched.setAnswerTap([&tape](uint64_t request, const HttpResponse& r) { tape.push_back({request, r}); });
    ask(fetched, live);
    ASSERT_TRUE(pumpUntil([&] { return tape.size() == 4; }));

    Heard replay;
    HttpClient replayed;
    // Must come before the first request, so that each get only registers its request and waits
    // for answerReplayed.
    replayed.setReplayed(true);
    observe(replayed, replay);
    ask(replayed, replay);
    pumpFor(50ms);
    EXPECT_TRUE(replay.calls.empty()) << "a replayed client fetches nothing";
    EXPECT_EQ(replayed.outstanding(), 4);
    for (auto& [request, response] : tape) {
        HttpResponse answer = response;
        // The tag has to come from the waiting request, not from the tape. A wrong one would show
        // in replay.calls, whose lines begin with it.
        answer.tag = "not the request's";
        ASSERT_TRUE(replayed.answerReplayed(request, answer)) << request;
        // The first answer uses up the request, so a second is refused even before the queue is
        // drained.
        EXPECT_FALSE(replayed.answerReplayed(request, answer)) << "answered twice";
        MainThreadQueue::instance().drain();
    }
    EXPECT_EQ(replay.calls, live.calls);
    EXPECT_EQ(replay.reports, live.reports);
    EXPECT_EQ(replayed.outstanding(), 0);
    EXPECT_FALSE(replayed.answerReplayed(5, {})) << "never asked";

    // Shutdown drops the requests still waiting.
    replayed.get(m_server.url("/hello"), "late", [&](const HttpResponse&) { replay.calls.push_back("late"); });
    replayed.shutdown();
    EXPECT_FALSE(replayed.answerReplayed(5, {}));
}

}  // namespace
}  // namespace engine
