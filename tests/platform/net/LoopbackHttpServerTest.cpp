/*
 * Runs the loopback HTTP server against the real HTTP client and checks both ends: what the client
 * receives and what the server logs. The fixture owns one server and an optional scratch folder;
 * tests register answers or a folder on the server, then send requests to addresses it builds. The
 * fetch helper turns the callback-based client into a blocking call by stepping the test world
 * until the answer is in. A parameter table covers the ways of answering, and the other tests
 * cover the log, folder serving, port choice and stopping.
 */
#include "platform/net/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/net/HttpClient.h"
#include "tests/engine/core/TestWorld.h"

using namespace Platform::Net;

namespace {

// The process id keeps test processes running at the same time apart. Removing the folder first
// gives an empty one even when an earlier run left files under the same name.
std::filesystem::path TempFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("pq-loopback-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Binary mode keeps the bytes exactly as given, which the length and body checks rely on. The
// temporary stream closes at the end of the statement, so the text is on disk before a request can
// ask for it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class LoopbackServerTest : public EngineTest::WorldTest {
protected:
    // The server goes before the folder it may be serving from. An empty path means the test made
    // no folder.
    void TearDown() override {
        WorldTest::TearDown();
        server.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    // The callback fills a local that the world is stepped to wait for. If no answer comes within
    // the limit, the expectation fails and a default response is returned, so the caller's own
    // checks still run.
    HttpResponse Fetch(const std::string& path, HttpMethod method = HttpMethod::Get, double timeout = 5) {
        HttpRequest request;
        request.Url = server->Url(path);
        request.Method = method;
        request.TimeoutSeconds = timeout;
        std::optional<HttpResponse> got;
        HttpClient::Default().Send(request, [&](HttpResponse r) { got = std::move(r); });
        EXPECT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return got.has_value(); }, 5000));
        return got.value_or(HttpResponse{});
    }
    std::unique_ptr<LoopbackHttpServer> server = std::make_unique<LoopbackHttpServer>();
    std::filesystem::path folder;
};

// The answer is a function because the table is built before the test has made its folder. An
// empty contentType leaves the type unchecked.
struct ModeCase {
    const char* name;
    std::function<LoopbackAnswer(const std::filesystem::path& folder)> answer;
    HttpResult result;
    long status;
    std::string body;
    std::string contentType;
    // Tells a stall from a reset connection, since both end as ConnectionError.
    bool timedOut;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class LoopbackAnswerModeTest : public LoopbackServerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(LoopbackAnswerModeTest, TheClientSeesIt) {
    const ModeCase& c = GetParam();
    folder = TempFolder(c.name);
    Write(folder / "level.json", R"({"level": 3})");
    // Registered for every case, but only the redirect leads here.
    server->On("/target", LoopbackAnswer::Content("arrived"));
    server->On("/asked", c.answer(folder));
    // The stall case has to wait out the whole time-out, so it is kept to half a second.
    HttpResponse r = Fetch("/asked", HttpMethod::Get, 0.5);
    EXPECT_EQ(r.Result, c.result) << r.Error;
    EXPECT_EQ(r.StatusCode, c.status);
    EXPECT_EQ(r.Text(), c.body);
    EXPECT_EQ(r.TimedOut, c.timedOut);
    if (!c.contentType.empty()) {
        EXPECT_EQ(r.ContentType, c.contentType);
    }
    // A count of one shows that the client did not retry a failed request.
    EXPECT_EQ(server->RequestCount("/asked"), 1u);
}

// A failing status still delivers its body, as 503 does with "down". The reset case keeps status
// 200, because the headers came through, but its partial body is not handed over. Case names
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, LoopbackAnswerModeTest,
    ::testing::Values(
        ModeCase{"Content", [](auto&) { return LoopbackAnswer::Content("hello").Header("X-Extra", "1"); },
                 HttpResult::Success, 200, "hello", "text/plain", false},
        ModeCase{"File", [](auto& f) { return LoopbackAnswer::FromFile(f / "level.json"); }, HttpResult::Success, 200,
                 R"({"level": 3})", "application/json", false},
        ModeCase{"MissingFile", [](auto& f) { return LoopbackAnswer::FromFile(f / "gone.json"); },
                 HttpResult::ProtocolError, 404, "no such file", "", false},
        ModeCase{"FailingStatus", [](auto&) { return LoopbackAnswer::Failing(503, "down"); },
                 HttpResult::ProtocolError, 503, "down", "", false},
        ModeCase{"Redirect", [](auto&) { return LoopbackAnswer::Redirect("/target"); }, HttpResult::Success, 200,
                 "arrived", "", false},
        ModeCase{"Stall", [](auto&) { return LoopbackAnswer::Stall(); }, HttpResult::ConnectionError, 0, "", "", true},
        ModeCase{"NotHttp", [](auto&) { return LoopbackAnswer::NotHttp(); }, HttpResult::DataProcessingError, 0, "",
                 "", false},
        ModeCase{"ResetMidBody", [](auto&) { return LoopbackAnswer::ResetMidBody(std::string(200000, 'r')); },
                 HttpResult::ConnectionError, 200, "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopbackServerTest, KeepsALogOfRequests) {
    server->On("/a", LoopbackAnswer::Content("a"));
    HttpRequest request;
    request.Url = server->Url("/a?x=1&y=two");
    request.SetHeader("X-Probe", "p1");
    EXPECT_TRUE(HttpClient::SendBlocking(request).Ok());
    // A path without an answer gets 404 and is still logged, which is why three entries are
    // expected below.
    EXPECT_EQ(Fetch("/nowhere").StatusCode, 404);
    EXPECT_TRUE(Fetch("/a", HttpMethod::Head).Ok());
    auto log = server->Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Method, "GET");
    EXPECT_EQ(log[0].Path, "/a");
    EXPECT_EQ(log[0].Query, "x=1&y=two");
    // Header lookup ignores case: the client set "X-Probe". An absent header reads as an empty
    // string.
    EXPECT_EQ(log[0].Header("x-probe"), "p1");
    EXPECT_EQ(log[0].Header("REMOTE_PORT"), "") << "only what the client sent";
    EXPECT_EQ(log[1].Path, "/nowhere");
    EXPECT_EQ(log[2].Method, "HEAD");
    server->ClearRequests();
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(LoopbackServerTest, ServesAFolderAndNothingOutsideIt) {
    folder = TempFolder("folder");
    Write(folder / "served/Config/remote.json", R"({"on": true})");
    Write(folder / "served/notes.md", "# notes");
    Write(folder / "secret.txt", "outside");
    // The link's path lies inside the served folder but its target does not, so comparing path
    // text alone would let it through.
    std::filesystem::create_symlink(folder / "secret.txt", folder / "served/link.txt");
    std::string error;
    server = LoopbackHttpServer::StartServingFolder(folder / "served", error);
    ASSERT_TRUE(server) << error;
    server->On("/override.json", LoopbackAnswer::Failing(500));
    struct Case {
        const char* path;
        long status;
        std::string body;
    };
    // The escapes decode to ".." and a backslash, so the check has to work on the decoded path.
    // "/Config/%2e%2e/%2e%2e/secret.txt" climbs from Config to served, then out of it. A directory
    // gets the same 404 as a missing file.
    const Case cases[] = {
        {"/Config/remote.json", 200, R"({"on": true})"},
        {"/./Config//remote.json", 200, R"({"on": true})"},
        {"/notes.md", 200, "# notes"},
        {"/override.json", 500, ""},  // a path's own answer comes first
        {"/missing.json", 404, "no such file"},
        {"/Config", 404, "no such file"},
        {"/%2e%2e/secret.txt", 403, "outside the served folder"},
        {"/Config/%2e%2e/%2e%2e/secret.txt", 403, "outside the served folder"},
        {"/..%5csecret.txt", 403, "outside the served folder"},
        {"/link.txt", 403, "outside the served folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse r = Fetch(c.path);
        EXPECT_EQ(r.StatusCode, c.status);
        EXPECT_EQ(r.Text(), c.body);
    }
    EXPECT_EQ(Fetch("/notes.md").ContentType, "text/markdown");
    HttpResponse head = Fetch("/Config/remote.json", HttpMethod::Head);
    EXPECT_TRUE(head.Ok()) << head.Error;
    EXPECT_TRUE(head.Body.empty());
    // A HEAD answer has no body but states the length GET would send: {"on": true} is 12 bytes.
    EXPECT_EQ(head.Header("Content-Length"), "12");
}

// The factory reports a missing folder by a null result and an error text, while the method on an
// existing server throws.
TEST_F(LoopbackServerTest, AMissingFolderIsReported) {
    std::string error;
    EXPECT_EQ(LoopbackHttpServer::StartServingFolder("/nonexistent/pq-folder", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/pq-folder"), std::string::npos) << error;
    EXPECT_THROW(server->ServeFolder("/nonexistent/pq-folder"), std::invalid_argument);
}

// A preferred port keeps addresses the same from run to run; a taken one gives way to any other.
TEST_F(LoopbackServerTest, APreferredPortIsTakenWhenFreeAndGivesWayWhenNot) {
    const int taken = server->Port();
    LoopbackHttpServer other(taken);
    EXPECT_NE(other.Port(), taken);
    EXPECT_GT(other.Port(), 0);
    const int freed = other.Port();
    // Stop must release the port by itself, because this object is still alive when the next
    // server binds the same number.
    other.Stop();
    server = std::make_unique<LoopbackHttpServer>(freed);
    EXPECT_EQ(server->Port(), freed);
    server->On("/here", LoopbackAnswer::Content("here"));
    EXPECT_EQ(Fetch("/here").Text(), "here");
}

TEST_F(LoopbackServerTest, StopEndsAStallAndClosesThePort) {
    server->On("/stall", LoopbackAnswer::Stall());
    std::optional<HttpResponse> got;
    HttpRequest request;
    request.Url = server->Url("/stall");
    // Long enough that the failure checked below comes from Stop and not from the client giving
    // up.
    request.TimeoutSeconds = 20;
    HttpClient::Default().Send(request, [&](HttpResponse r) { got = std::move(r); });
    // Stopping before the request has arrived would leave no stall to end.
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return server->RequestCount() == 1; }, 5000));
    server->Stop();  // returns with the stall ended, not after the client's time-out
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return got.has_value(); }, 5000));
    EXPECT_FALSE(got->Ok());
    EXPECT_FALSE(got->TimedOut);
    EXPECT_EQ(Fetch("/stall").Result, HttpResult::ConnectionError) << "nothing listens any more";
}

}  // namespace
