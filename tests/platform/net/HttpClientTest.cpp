/*
 * Exercises the HTTP client over real sockets against a server on the loopback address. The
 * fixture creates a world and a server for each test; Fetch sends a request and steps frames until
 * the worker's answer reaches the main thread. The tests then compare the response, and often the
 * requests the server recorded, with what was expected. Other tests take the routine, task and
 * blocking ways into the same client, or end the world while transfers are still running.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebRequest.h"
#include "tests/engine/core/TestWorld.h"
#include "platform/net/LoopbackHttpServer.h"

using namespace Platform::Net;

namespace {

// Has no behaviour; it exists so that the routine test has a component to start its routine on.
class Host : public Engine::Component {
    PQ_COMPONENT(Host)
};

// The answers the client tests fetch.
void Serve(LoopbackHttpServer& server) {
    server.On("/ok", LoopbackAnswer::Content("hello"));
    server.On("/echo", LoopbackAnswer::Content("echo").Header("X-Reply", "pong"));
    server.On("/slow", LoopbackAnswer::Stall());
    server.On("/fail", LoopbackAnswer::Failing(500, "broken"));
    server.On("/empty", LoopbackAnswer::Content(""));
    server.On("/doc.md", LoopbackAnswer::Content("# Title", "text/markdown"));
    server.On("/big", LoopbackAnswer::Content(std::string(100000, 'b'), "application/octet-stream"));
    server.On("/redirect", LoopbackAnswer::Redirect("/ok"));
    // Redirects to itself, so only the client's redirect limit ends the chain.
    server.On("/loop", LoopbackAnswer::Redirect("/loop"));
    server.On("/to-ftp", LoopbackAnswer::Redirect("ftp://127.0.0.1/file"));
    server.On("/to-file", LoopbackAnswer::Redirect("file:///etc/passwd", 301));
    // Takes one permitted hop before it reaches the answer that points to ftp, so the scheme check
    // is also tested on a later redirect.
    server.On("/hop", LoopbackAnswer::Redirect("/to-ftp", 307));
    // The explicit length is needed because the data begins with a zero byte; a plain literal
    // would give an empty string.
    server.On("/binary", LoopbackAnswer::Content(std::string("\x00\x01\xff\x00", 4), "application/octet-stream"));
}

class HttpClientTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        server = std::make_unique<LoopbackHttpServer>();
        Serve(*server);
    }
    // The base class is torn down first, so the server is still there while the world shuts down.
    void TearDown() override {
        WorldTest::TearDown();
        server.reset();
    }
    // Frames until the answer from the worker has been delivered; bounded, yielding between frames.
    bool FramesUntil(const std::function<bool()>& done) {
        return EngineTest::StepUntilFromWorker(*world, done, 5000);
    }
    // Turns the callback interface into a plain call for the tests. The callback stores the
    // response in got, and the frames stepped below give the main thread its chance to run it.
    HttpResponse Fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        HttpClient::Default().Send(std::move(request), [&](HttpResponse r) {
            EXPECT_TRUE(Engine::MainThreadQueue::IsMainThread());
            got = std::move(r);
        });
        EXPECT_FALSE(got) << "never delivered inside Send";
        EXPECT_TRUE(FramesUntil([&] { return got.has_value(); }));
        // If nothing arrived, the expectation above has already failed; a blank response lets the
        // test finish without reading an empty optional.
        return got.value_or(HttpResponse{});
    }
    HttpRequest Get(const std::string& path) {
        HttpRequest r;
        r.Url = server->Url(path);
        // Keeps a stuck transfer from hanging the run. Tests about timing set their own value.
        r.TimeoutSeconds = 5;
        return r;
    }
    // The headers of the last request the server saw.
    LoopbackRequest LastRequest() const {
        auto all = server->Requests();
        // A blank request stands for "none seen", since back() must not be called on an empty
        // list.
        return all.empty() ? LoopbackRequest{} : all.back();
    }
    std::unique_ptr<LoopbackHttpServer> server;
};

TEST_F(HttpClientTest, GetReportsStatusBodyAndErrors) {
    // One request with its expected outcome. tweak adjusts the request before it is sent, and an
    // empty contentType means that the type is not compared.
    struct Case {
        const char* path;
        std::function<void(HttpRequest&)> tweak;
        HttpResult result;
        long status;
        std::string body;
        std::string contentType;
    };
    auto noTweak = [](HttpRequest&) {};
    // The two limited /big rows fix the edge of MaxBodyBytes: 1000 fails the 100000-byte answer,
    // while a limit of exactly 100000 accepts it. /loop runs out of redirects and keeps the 302 of
    // the last answer as its status.
    const Case cases[] = {
        {"/ok", noTweak, HttpResult::Success, 200, "hello", "text/plain"},
        {"/empty", noTweak, HttpResult::Success, 200, "", "text/plain"},
        {"/binary", noTweak, HttpResult::Success, 200, std::string("\x00\x01\xff\x00", 4), "application/octet-stream"},
        {"/redirect", noTweak, HttpResult::Success, 200, "hello", "text/plain"},
        {"/missing", noTweak, HttpResult::ProtocolError, 404, "no answer for /missing", "text/plain"},
        {"/fail", noTweak, HttpResult::ProtocolError, 500, "broken", "text/plain"},
        {"/big", [](HttpRequest& r) { r.MaxBodyBytes = 1000; }, HttpResult::DataProcessingError, 200, "", ""},
        {"/big", [](HttpRequest& r) { r.MaxBodyBytes = 100000; }, HttpResult::Success, 200, std::string(100000, 'b'),
         "application/octet-stream"},
        {"/loop", [](HttpRequest& r) { r.MaxRedirects = 3; }, HttpResult::ConnectionError, 302, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request = Get(c.path);
        c.tweak(request);
        HttpResponse r = Fetch(request);
        EXPECT_EQ(r.Result, c.result) << r.Error;
        EXPECT_EQ(r.StatusCode, c.status);
        // Error is filled for each result but Success, so a 404 or 500 carries a message as well
        // as its body.
        EXPECT_EQ(r.Error.empty(), c.result == HttpResult::Success);
        EXPECT_FALSE(r.TimedOut);
        // An error status still comes with the server's own body, whereas a transfer that broke
        // off must hand over nothing.
        if (c.result == HttpResult::Success || c.result == HttpResult::ProtocolError) {
            EXPECT_EQ(r.Text(), c.body);
            if (!c.contentType.empty()) {
                EXPECT_EQ(r.ContentType, c.contentType);
            }
        } else {
            EXPECT_TRUE(r.Body.empty()) << "a failed transfer hands over no partial body";
        }
    }
    EXPECT_EQ(Fetch(Get("/redirect")).FinalUrl, server->Url("/ok"));
}

TEST_F(HttpClientTest, ARedirectToAnotherSchemeIsRefusedNotFollowed) {
    struct Case {
        const char* path;
        const char* answeredBy;  // the last address that answered
        long status;
    };
    // /hop answers 307 and leads to /to-ftp, which answers 302 with the ftp address. The refusal
    // happens there, so status and final address come from /to-ftp and not from /hop.
    const Case cases[] = {{"/to-ftp", "/to-ftp", 302}, {"/to-file", "/to-file", 301}, {"/hop", "/to-ftp", 302}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse r = Fetch(Get(c.path));
        EXPECT_EQ(r.Result, HttpResult::ConnectionError) << "something was sent: no invalid request";
        EXPECT_TRUE(r.RedirectRefused);
        EXPECT_NE(r.Error.find("refused"), std::string::npos) << r.Error;
        EXPECT_EQ(r.StatusCode, c.status);
        EXPECT_EQ(r.FinalUrl, server->Url(c.answeredBy)) << "never the refused target";
    }
    HttpResponse followed = Fetch(Get("/redirect"));
    EXPECT_FALSE(followed.RedirectRefused);
    // An unsupported scheme in the request itself is a different case: nothing is sent and no
    // redirect is involved, so the flag stays clear.
    HttpRequest unsent = Get("/ok");
    unsent.Url = "ftp://127.0.0.1/file";
    HttpResponse refused = Fetch(unsent);
    EXPECT_EQ(refused.Result, HttpResult::InvalidRequest);
    EXPECT_FALSE(refused.RedirectRefused);
}

TEST_F(HttpClientTest, RequestHeadersAreSentAndResponseHeadersRead) {
    HttpRequest request = Get("/echo");
    request.SetHeader("X-Test", "abc").SetHeader("referer", "http://com.pelliquinstudio.puzzle");
    HttpResponse r = Fetch(request);
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(LastRequest().Header("X-Test"), "abc");
    EXPECT_EQ(LastRequest().Header("referer"), "http://com.pelliquinstudio.puzzle");
    EXPECT_EQ(r.Header("x-reply"), "pong") << "names match case-insensitively";
    EXPECT_EQ(r.Header("Content-Type"), "text/plain");
    // An absent header reads as empty text and is not an error.
    EXPECT_EQ(r.Header("X-Absent"), "");
}

TEST_F(HttpClientTest, HeadGivesStatusAndContentTypeWithoutBody) {
    HttpRequest request = Get("/doc.md");
    request.Method = HttpMethod::Head;
    request.SetHeader("Accept", "text/markdown");
    HttpResponse r = Fetch(request);
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.StatusCode, 200);
    EXPECT_EQ(r.ContentType, "text/markdown");
    EXPECT_TRUE(r.Body.empty());

    // It has no body, so the body limit does not fail it, whatever length the answer announces.
    HttpRequest big = Get("/big");
    big.Method = HttpMethod::Head;
    // The same limit makes a GET of this path fail with DataProcessingError.
    big.MaxBodyBytes = 1000;
    HttpResponse announced = Fetch(big);
    EXPECT_TRUE(announced.Ok()) << announced.Error;
    EXPECT_EQ(announced.Header("Content-Length"), "100000");
}

TEST_F(HttpClientTest, SlowAnswerTimesOut) {
    HttpRequest request = Get("/slow");
    request.TimeoutSeconds = 0.3;
    auto started = std::chrono::steady_clock::now();
    HttpResponse r = Fetch(request);
    EXPECT_EQ(r.Result, HttpResult::ConnectionError);
    EXPECT_TRUE(r.TimedOut);
    EXPECT_FALSE(r.Error.empty());
    // Well under the fixture's usual 5 seconds, so the wait was ended by this request's own
    // 0.3-second limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionError) {
    // A port that was just free and has nothing listening on it.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system to pick a free one; getsockname then tells which
    // it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    HttpRequest request;
    request.Url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/ok";
    HttpResponse r = Fetch(request);
    EXPECT_EQ(r.Result, HttpResult::ConnectionError);
    // No answer arrived, so there is no status to report.
    EXPECT_EQ(r.StatusCode, 0);
    EXPECT_FALSE(r.TimedOut);
    EXPECT_FALSE(r.Error.empty());
}

TEST_F(HttpClientTest, BadRequestHeadersAreReportedAndNothingIsSent) {
    // A line break in a name or value would start another header line in the request. Spaces,
    // colons and empty names break the name itself, and the explicit length keeps the zero byte
    // inside the last value.
    const std::pair<std::string, std::string> bad[] = {
        {"", "x"}, {"X-A\r\nX-B", "x"}, {"X-A\nEvil", "x"}, {"X:A", "x"}, {"X A", "x"},
        {"X-Value", "a\r\nInjected: yes"}, {"X-Value", "a\nb"}, {"X-Value", std::string("a\0b", 3)},
    };
    for (const auto& [name, value] : bad) {
        SCOPED_TRACE(name + "=" + value);
        HttpRequest checked = Get("/echo");
        EXPECT_THROW(checked.SetHeader(name, value), std::invalid_argument);
        // A refused header must leave the request as it was, not half changed.
        EXPECT_TRUE(checked.Headers.empty());
        // Set by hand past the check: refused before anything goes out.
        HttpRequest raw = Get("/echo");
        raw.Headers.emplace_back(name, value);
        HttpResponse r = Fetch(raw);
        EXPECT_EQ(r.Result, HttpResult::InvalidRequest);
        EXPECT_FALSE(r.Error.empty());
    }
    // Counted after the whole loop: not one of the bad requests may have reached the server.
    EXPECT_EQ(server->RequestCount(), 0u);
    HttpRequest empty = Get("/echo");
    EXPECT_NO_THROW(empty.SetHeader("X-Test", ""));
    // Sent as "X-Test:"; the server's parser drops empty values, so only the refusal is checked here.
    EXPECT_TRUE(Fetch(empty).Ok()) << "an empty value is no bad header";
}

TEST_F(HttpClientTest, BadRequestSettingsAreReported) {
    // Each entry spoils one setting of an otherwise valid request. NaN needs its own case because
    // it compares false with everything, so a test for negative values alone would not catch it.
    const std::function<void(HttpRequest&)> tweaks[] = {
        [](HttpRequest& r) { r.Url.clear(); },
        [](HttpRequest& r) { r.Url = "http://127.0.0.1/a b"; },
        [](HttpRequest& r) { r.Url = "gopher://127.0.0.1/"; },
        [](HttpRequest& r) { r.Url = "file:///dev/null"; },  // no local files through a web request
        [](HttpRequest& r) { r.TimeoutSeconds = -1; },
        [](HttpRequest& r) { r.ConnectTimeoutSeconds = std::numeric_limits<double>::quiet_NaN(); },
        [](HttpRequest& r) { r.MaxRedirects = -1; },
    };
    for (const auto& tweak : tweaks) {
        HttpRequest request = Get("/ok");
        tweak(request);
        // The blocking call returns the response directly, so no frames have to be stepped.
        HttpResponse r = HttpClient::SendBlocking(request);
        EXPECT_EQ(r.Result, HttpResult::InvalidRequest) << request.Url << ": " << r.Error;
    }
    EXPECT_EQ(server->RequestCount(), 0u);
}

// url is taken by value because the routine outlives the call that starts it. out is a reference,
// so the caller's pointer must live until the routine has finished. It is set only after the
// await, so a non-null pointer tells the test that the request is complete.
Engine::Routine FetchInRoutine(std::string url, std::shared_ptr<WebRequest>& out) {
    auto request = WebRequest::Get(std::move(url));
    request->SetRequestHeader("X-Test", "routine");
    co_await request->SendWebRequest();
    out = request;
}

TEST_F(HttpClientTest, RoutineAwaitsAWebRequest) {
    auto* host = Engine::GameObject::Create("host")->AddComponent<Host>();
    std::shared_ptr<WebRequest> done;
    Engine::StartRoutine(host, FetchInRoutine(server->Url("/echo"), done));
    ASSERT_TRUE(FramesUntil([&] { return done != nullptr; }));
    EXPECT_TRUE(done->isDone());
    EXPECT_EQ(done->Result(), HttpResult::Success);
    EXPECT_EQ(done->ResponseCode(), 200);
    EXPECT_EQ(done->Text(), "echo");
    EXPECT_EQ(LastRequest().Header("X-Test"), "routine");
    EXPECT_EQ(done->GetResponseHeader("X-Reply"), "pong");

    // A request object is good for one send; a second attempt is logged as an error.
    done->SendWebRequest();
    EXPECT_TRUE(Engine::Log::Contains("already sent", Engine::LogType::Error));
}

TEST_F(HttpClientTest, TaskFormCompletesOnTheMainThread) {
    auto task = HttpClient::Default().SendAsync(Get("/ok"));
    // The task completes during a frame, so frames must be stepped before Result is read.
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result().Text(), "hello");
}

TEST_F(HttpClientTest, ResultsAreDroppedWhenTheWorldEnds) {
    bool delivered = false;
    auto slow = WebRequest::Get(server->Url("/slow"));
    slow->SendWebRequest();
    HttpClient::Default().Send(Get("/slow"), [&](HttpResponse) { delivered = true; });
    // Waits until the server has seen both requests, so that the transfers are really under way
    // when the world ends.
    ASSERT_TRUE(FramesUntil([&] { return server->RequestCount() == 2; }));
    auto started = std::chrono::steady_clock::now();
    world.reset();  // cancels both transfers and joins the workers
    // Less than the 5-second timeout that Get sets, so the transfer was cancelled and not waited
    // out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    world = std::make_unique<Engine::World>();
    // Steps the new world, giving a result left over from the old one the chance to show up before
    // the checks.
    world->Advance(0.5);
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(slow->isDone());
}

TEST(HttpClientBlocking, RunsOnTheCallingThread) {
    LoopbackHttpServer server;
    Serve(server);
    HttpRequest request;
    request.Url = server.Url("/ok");
    HttpResponse r;
    // There is no world here, and so no frames: the call must work on a plain thread. join comes
    // before r is read, so the response needs no lock.
    std::thread worker([&] { r = HttpClient::SendBlocking(request); });
    worker.join();
    EXPECT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Text(), "hello");
}

}  // namespace
