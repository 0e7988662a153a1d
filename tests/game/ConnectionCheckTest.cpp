/*
 * Runs the reachability probe against a loopback HTTP server owned by the test, so success,
 * refusal, garbage and silence can each be produced on demand. The fixture points the static probe
 * address at that server; a test then sets the server's answer, makes a checker, starts its loop
 * and plays game time forward. Results are read from the checker's flag and from captured log
 * lines. The last test boots the game and uses the checker held by its hub.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Utilities/InternetConnectionChecker.h"
#include "platform/net/LoopbackHttpServer.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Platform::Net::LoopbackAnswer;

class ConnectionCheckTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        InternetConnectionChecker::SetProbeUrl(server.Url("/status.json"));
    }
    // The timeout is set before the loop is started. Half a second keeps the stalling case short.
    InternetConnectionChecker* Make(float timeout = 0.5f) {
        auto* checker = Engine::GameObject::Create("Probe")->AddComponent<InternetConnectionChecker>();
        checker->_probeTimeout = timeout;
        return checker;
    }
    // Compares whole messages, so a longer line that merely contains the word is not counted.
    static int Probed(const char* outcome) {
        int count = 0;
        for (const auto& entry : Engine::Log::Captured())
            if (entry.Message == outcome) ++count;
        return count;
    }

    Platform::Net::LoopbackHttpServer server;
};

// The loopback server's answer to one probe and the flag it leaves.
struct ProbeCase {
    std::string name;
    // A function, so the answer is built when the case runs and not when the suite is registered.
    std::function<LoopbackAnswer()> answer;
    bool reachable;
};
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class ProbeAnswers : public ConnectionCheckTest, public testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeAnswers, EveryTwoSecondsTheLastAnswerSetsTheFlag) {
    const ProbeCase& c = GetParam();
    server.On("/status.json", c.answer());
    InternetConnectionChecker* checker = Make();
    checker->CheckInternetConnectionSuccess();
    // Stops a tenth of a second before the first probe is due.
    Play(InternetConnectionChecker::kProbeInterval - 0.1);
    EXPECT_EQ(server.RequestCount(), 0u) << "the first probe waits its interval";
    EXPECT_FALSE(checker->InternetReachability) << "false until a probe answers";

    const char* outcome = c.reachable ? "Success" : "Error";
    // Waits for the log line instead of a fixed time, so a quick answer and a stall that lasts the
    // whole timeout share the same steps.
    ASSERT_TRUE(StepFastUntil([&] { return Probed(outcome) == 1; }));
    EXPECT_EQ(checker->InternetReachability, c.reachable);
    // Expected in the success case too, where the flag has just become true, so the line must come
    // from a moment when it was still false.
    EXPECT_TRUE(Engine::Log::Contains("Internet Reachability False", Engine::LogType::Log));
    ASSERT_TRUE(StepFastUntil([&] { return Probed(outcome) == 2; })) << "the loop goes on";
    EXPECT_GE(server.RequestCount("/status.json"), 2u);
    EXPECT_EQ(Probed(c.reachable ? "Error" : "Success"), 0);
}

// Only real HTTP content sets the flag. A 503, a reply that is not HTTP and no reply at all end in
// the same Error line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeAnswers,
    testing::Values(ProbeCase{"Answers", [] { return LoopbackAnswer::Content(R"({"status": "ok"})", "application/json"); }, true},
                    ProbeCase{"Fails", [] { return LoopbackAnswer::Failing(503); }, false},
                    ProbeCase{"SpeaksSomethingElse", [] { return LoopbackAnswer::NotHttp(); }, false},
                    ProbeCase{"Stalls", [] { return LoopbackAnswer::Stall(); }, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConnectionCheckTest, AStalledProbeCountsAsAFailureOnceItsTimeIsUpInGameTime) {
    server.On("/status.json", LoopbackAnswer::Stall());
    InternetConnectionChecker* checker = Make(1.0f);
    checker->InternetReachability = true;  // as after an earlier answer
    checker->CheckInternetConnectionSuccess();
    // The probe starts at the interval and may take 1.0 s. Here 0.5 s of that has passed; the 0.6
    // s played next brings it to 1.1 s, just over the limit.
    Play(InternetConnectionChecker::kProbeInterval + 0.5);
    EXPECT_TRUE(checker->InternetReachability) << "still waiting for the answer";
    Play(0.6);
    EXPECT_FALSE(checker->InternetReachability);
    EXPECT_EQ(Probed("Error"), 1);
}

TEST_F(ConnectionCheckTest, WithoutAProbeAddressNothingIsProbed) {
    // Replaces the address the fixture has set.
    InternetConnectionChecker::SetProbeUrl("");
    InternetConnectionChecker* checker = Make();
    checker->CheckInternetConnectionSuccess();
    Play(5.0);
    EXPECT_TRUE(Engine::Log::Contains("there is no probe address", Engine::LogType::Error));
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_FALSE(checker->InternetReachability);
}

TEST_F(ConnectionCheckTest, TheDesktopRunProbesTheLoopbackServer) {
    ASSERT_TRUE(BootGame().Ok());
    EXPECT_NE(InternetConnectionChecker::ProbeUrl().find("127.0.0.1"), std::string::npos);
    EXPECT_TRUE(InternetConnectionChecker::ProbeUrl().ends_with(App::Boot::kConnectionProbePath));
    ASSERT_TRUE(StepFastUntil([] { return Probed("Success") >= 1; }));
    GameManager* hub = GameManager::Instance();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->InternetConnectionChecker);
    EXPECT_TRUE(hub->InternetConnectionChecker->InternetReachability);
}

}  // namespace
