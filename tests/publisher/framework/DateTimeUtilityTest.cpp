/*
 * Checks a clock that takes UTC from an SNTP server and carries it on by elapsed real time, and
 * that gives the device's time as long as no sync has succeeded. A loopback server plays the time
 * server with scripted answers; the sync runs on a worker and hands its result to SyncCompleted,
 * for which the tests wait while stepping the world. Server settings, callback and synced time are
 * static, so the fixture resets them around each test. The server has to be set before the sync
 * starts, while the callback may follow later.
 */
#include "publisher/framework/DateTimeUtility.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/LoadHooks.h"
#include "engine/storage/Files.h"
#include "platform/net/LoopbackSntpServer.h"
#include "publisher/framework/LogManager.h"
#include "tests/publisher/framework/FrameworkTest.h"

namespace {

using OrvendellGames::Tinkwell::Utilities::DateTimeUtility;

using FakeSntpServer = Platform::Net::LoopbackSntpServer;

// The defaults make a valid reply: mode 4 is a server's in NTP, and 48 bytes is the header without
// extensions. The failing cases spoil one thing each, such as 47 bytes or mode 3, which is a
// client's.
std::vector<uint8_t> Answer(uint32_t seconds, uint32_t fraction, uint8_t mode = 4, size_t size = 48) {
    auto a = FakeSntpServer::Answer(seconds, fraction, mode);
    a.resize(size);
    return a;
}

class DateTimeUtilityTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        DateTimeUtility::ResetForTests();
        // The device clock stands in 2030, years away from the times the servers give, so a
        // reading shows which source it came from.
        world->GetClock().SetUtcNow(Engine::DateTime::FromParts(2030, 1, 1, 0, 0, 0, 0, Engine::DateTimeKind::Utc));
    }
    void TearDown() override {
        DateTimeUtility::ResetForTests();
        FrameworkTest::TearDown();
    }
    // Runs the load hook against the fake server and waits (bounded) for the sync to end.
    std::optional<bool> Sync(const FakeSntpServer& server) {
        DateTimeUtility::SetServer({"127.0.0.1", server.Port(), 0.3});
        // Holds -1 until the sync ends, then 0 for a failure or 1 for success. The callback shares
        // ownership because it may run after this function has given up waiting and returned.
        auto result = std::make_shared<std::atomic<int>>(-1);
        DateTimeUtility::SyncCompleted = [result](bool synced) { *result = synced ? 1 : 0; };
        // Leaves the hook registered next as the only one to run; the second clear keeps it from
        // staying behind for later tests.
        Engine::LoadHooks::Clear();
        DateTimeUtility::RegisterHooks();
        Engine::LoadHooks::Run(Engine::LoadPhase::BeforeAnything);
        EngineTest::StepUntilFromWorker(*world, [&] { return *result >= 0; });
        Engine::LoadHooks::Clear();
        // A sync that never ended is kept apart from one that failed, so a test expecting false
        // does not pass on a hang.
        if (*result < 0) return std::nullopt;
        return *result == 1;
    }
};

TEST_F(DateTimeUtilityTest, GoodAnswerGivesServerTimePlusElapsedRealTime) {
    // 2026-01-01 00:00:00 UTC is 3976214400 s since 1900; a fraction of all ones adds 999 ms.
    FakeSntpServer server(Answer(3976214400u, 0xFFFFFFFFu));
    EXPECT_EQ(DateTimeUtility::UtcNow().Ticks, world->GetClock().UtcNow().Ticks);  // before: the device
    ASSERT_EQ(Sync(server), true);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].size(), 48u);
    // In bits 00 011 011: no leap warning, NTP version 3, mode 3 for a client.
    EXPECT_EQ(server.Requests()[0][0], 0x1B);
    ASSERT_TRUE(DateTimeUtility::Synced());
    const auto server0 = Engine::DateTime::FromParts(2026, 1, 1, 0, 0, 0, 999, Engine::DateTimeKind::Utc);
    // Ticks are 100 ns long, so dividing by 1e7 gives seconds.
    const double elapsed0 = (DateTimeUtility::UtcNow().Ticks - server0.Ticks) / 1e7;
    EXPECT_GE(elapsed0, 0.0);
    EXPECT_LT(elapsed0, 60.0);
    // Real time moves it; the device clock does not.
    world->GetClock().SetUtcNow(Engine::DateTime::FromParts(2001, 1, 1, 0, 0, 0, 0, Engine::DateTimeKind::Utc));
    world->GetClock().AdvanceRealTime(10);
    // Taking off elapsed0 leaves the time since the first reading, about 10 s. Had the device
    // clock counted, its move to 2001 would show up here as a jump of many years.
    EXPECT_NEAR((DateTimeUtility::UtcNow().Ticks - server0.Ticks) / 1e7 - elapsed0, 10.0, 1.0);
}

TEST_F(DateTimeUtilityTest, AnswerInTheEraAfter2036) {
    FakeSntpServer server(Answer(60u, 0x80000000u));  // 60.5 s after the 2036 wrap
    ASSERT_EQ(Sync(server), true);
    // This is 2^32 s after the start of 1900, where the 32-bit seconds field begins again at zero.
    // Read in the first era, 60 s would be a minute into 1900, far under the lower bound.
    const auto wrap = Engine::DateTime::FromParts(2036, 2, 7, 6, 28, 16, 0, Engine::DateTimeKind::Utc);
    const int64_t delta = DateTimeUtility::UtcNow().Ticks - wrap.Ticks;
    EXPECT_GE(delta, Engine::TimeSpan::FromMilliseconds(60500).Ticks);
    EXPECT_LT(delta, Engine::TimeSpan::FromSeconds(120).Ticks);
}

TEST_F(DateTimeUtilityTest, BadOrMissingAnswersFailAndKeepTheDeviceClock) {
    struct Case {
        const char* Name;
        // No value means that the server takes the request and stays silent, so the sync ends by
        // its time-out.
        std::optional<std::vector<uint8_t>> Answer;
    };
    // A zero transmit time means an unknown time in NTP, so it must be refused and not read as the
    // very moment of the 2036 wrap.
    const Case cases[] = {
        {"Short", Answer(3976214400u, 0, 4, 47)},
        {"ZeroTransmitTime", Answer(0, 0)},
        {"ClientMode", Answer(3976214400u, 0, 3)},
        {"Silence", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture resets only once per test, so each case starts afresh here; without clearing
        // the log, the first case's error line would satisfy the later ones.
        DateTimeUtility::ResetForTests();
        Engine::Log::ClearCaptured();
        FakeSntpServer server(c.Answer);
        ASSERT_EQ(Sync(server), false);
        EXPECT_FALSE(DateTimeUtility::Synced());
        EXPECT_TRUE(Engine::Log::Contains("Failed to get NTP time.", Engine::LogType::Error));
        EXPECT_EQ(DateTimeUtility::UtcNow().Ticks, world->GetClock().UtcNow().Ticks);
    }
}

TEST_F(DateTimeUtilityTest, LoggerIsTakenWhenTheSyncStartsNotOnTheWorker) {
    // The configuration read at the start turns the logger off; the worker's line follows it.
    const auto resources = std::filesystem::temp_directory_path() / ("pq_ntp_" + std::to_string(::getpid()));
    // The process id in the path keeps test runs that go on side by side out of each other's
    // files.
    std::filesystem::create_directories(resources / "Resources/Config");
    ASSERT_TRUE(Engine::Files::WriteAllText(resources / "Resources/Config/LoggerConfig.json",
                                            R"({"Loggers": {"DateTimeUtility": "Off"}})"));
    Engine::Resources::SetRoot(resources);
    // Comes after the change of root, so that loggers made from here on follow the file written
    // above.
    OrvendellGames::Utilities::LogManager::ResetForTests();
    FakeSntpServer server(std::nullopt);
    DateTimeUtility::SetServer({"127.0.0.1", server.Port(), 0.3});
    auto result = std::make_shared<std::atomic<int>>(-1);
    DateTimeUtility::SyncCompleted = [result](bool synced) { *result = synced ? 1 : 0; };
    DateTimeUtility::Start();
    // The sync is still waiting on the silent server when the root changes back. A logger first
    // taken by the worker at the failure would follow this other configuration and could write the
    // line.
    Engine::Resources::SetRoot(TestSupport::SourcePath("tests/publisher/framework/fixtures"));
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return *result >= 0; }));
    EXPECT_EQ(*result, 0);
    EXPECT_FALSE(Engine::Log::Contains("Failed to get NTP time."));
    std::filesystem::remove_all(resources);
}

}  // namespace

namespace {

TEST_F(DateTimeUtilityTest, ACallbackSetAfterTheSyncStartedIsStillCalled) {
    FakeSntpServer server(std::nullopt);  // holds the answer until the callback is set
    DateTimeUtility::SetServer(server.Settings(5));
    DateTimeUtility::Start();
    // The request's arrival proves that the sync is under way, so the callback set next really is
    // late.
    ASSERT_TRUE(server.WaitForRequests(1, 5));
    auto result = std::make_shared<std::atomic<int>>(-1);
    DateTimeUtility::SyncCompleted = [result](bool synced) { *result = synced ? 1 : 0; };
    // Answered only now, so the sync cannot finish before the callback is in place.
    server.SetAnswer(Answer(3976214400u, 0));
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return *result >= 0; }));
    EXPECT_EQ(*result, 1);
    EXPECT_TRUE(DateTimeUtility::Synced());
}

TEST_F(DateTimeUtilityTest, QuittingAgainstASilentServerExitsAtOnce) {
    FakeSntpServer silent(std::nullopt);
    DateTimeUtility::SetServer(silent.Settings(1e9));
    auto called = std::make_shared<std::atomic<bool>>(false);
    DateTimeUtility::SyncCompleted = [called](bool) { *called = true; };
    DateTimeUtility::Start();
    EXPECT_TRUE(Engine::Log::Contains("above the cap", Engine::LogType::Warning)) << "a huge time-out is capped";
    // Makes sure that the worker has sent its request and is waiting, so the quit has a running
    // sync to interrupt.
    ASSERT_TRUE(silent.WaitForRequests(1, 5));
    const auto quitting = std::chrono::steady_clock::now();
    // Destroying the world is the quit: it must break off the wait for the server and not sit out
    // the time-out.
    world.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - quitting, std::chrono::seconds(1));
    EXPECT_FALSE(*called) << "a sync cut short by the end is no completed sync";
    EXPECT_FALSE(DateTimeUtility::Synced());
    // The fixture's TearDown still runs after this body, so it gets a world again.
    world = std::make_unique<Engine::World>(Engine::ClockMode::Simulated);
}

}  // namespace
