#include "publisher/framework/DateTimeUtility.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
#include "publisher/framework/LogManager.h"
#include "tests/publisher/framework/FrameworkTest.h"

namespace {

using OrvendellGames::Tinkwell::Utilities::DateTimeUtility;

// A one-shot SNTP server on 127.0.0.1: answers the first request with the given bytes, or not at all.
class FakeSntpServer {
public:
    explicit FakeSntpServer(std::optional<std::vector<uint8_t>> answer) {
        _socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        timeval tv{5, 0};
        ::setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        _thread = std::thread([this, answer = std::move(answer)] {
            uint8_t request[64];
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            const ssize_t n = ::recvfrom(_socket, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n > 0) {
                _requestSize = static_cast<int>(n);
                _firstByte = request[0];
                if (answer)
                    ::sendto(_socket, answer->data(), answer->size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
            }
        });
    }
    ~FakeSntpServer() {
        ::shutdown(_socket, SHUT_RDWR);
        _thread.join();
        ::close(_socket);
    }
    uint16_t Port() const { return _port; }
    int RequestSize() const { return _requestSize; }
    int FirstByte() const { return _firstByte; }

private:
    int _socket = -1;
    uint16_t _port = 0;
    std::atomic<int> _requestSize{0};
    std::atomic<int> _firstByte{0};
    std::thread _thread;
};

std::vector<uint8_t> Answer(uint32_t seconds, uint32_t fraction, uint8_t mode = 4, size_t size = 48) {
    std::vector<uint8_t> a(size, 0);
    a[0] = static_cast<uint8_t>(0x18 | mode);  // version 3
    if (size > 1) a[1] = 2;                       // stratum
    for (int i = 0; i < 4 && 47 < size; ++i) {
        a[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
        a[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    return a;
}

class DateTimeUtilityTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        DateTimeUtility::ResetForTests();
        world->GetClock().SetUtcNow(Engine::DateTime::FromParts(2030, 1, 1, 0, 0, 0, 0, Engine::DateTimeKind::Utc));
    }
    void TearDown() override {
        DateTimeUtility::ResetForTests();
        FrameworkTest::TearDown();
    }
    // Runs the load hook against the fake server and waits (bounded) for the sync to end.
    std::optional<bool> Sync(const FakeSntpServer& server) {
        DateTimeUtility::SetServer({"127.0.0.1", server.Port(), 0.3});
        auto result = std::make_shared<std::atomic<int>>(-1);
        DateTimeUtility::SyncCompleted = [result](bool synced) { *result = synced ? 1 : 0; };
        Engine::LoadHooks::Clear();
        DateTimeUtility::RegisterHooks();
        Engine::LoadHooks::Run(Engine::LoadPhase::BeforeAnything);
        EngineTest::StepUntilFromWorker(*world, [&] { return *result >= 0; });
        Engine::LoadHooks::Clear();
        if (*result < 0) return std::nullopt;
        return *result == 1;
    }
};

TEST_F(DateTimeUtilityTest, GoodAnswerGivesServerTimePlusElapsedRealTime) {
    // 2026-01-01 00:00:00 UTC is 3976214400 s since 1900; a fraction of all ones adds 999 ms.
    FakeSntpServer server(Answer(3976214400u, 0xFFFFFFFFu));
    EXPECT_EQ(DateTimeUtility::UtcNow().Ticks, world->GetClock().UtcNow().Ticks);  // before: the device
    ASSERT_EQ(Sync(server), true);
    EXPECT_EQ(server.RequestSize(), 48);
    EXPECT_EQ(server.FirstByte(), 0x1B);
    ASSERT_TRUE(DateTimeUtility::Synced());
    const auto server0 = Engine::DateTime::FromParts(2026, 1, 1, 0, 0, 0, 999, Engine::DateTimeKind::Utc);
    const double elapsed0 = (DateTimeUtility::UtcNow().Ticks - server0.Ticks) / 1e7;
    EXPECT_GE(elapsed0, 0.0);
    EXPECT_LT(elapsed0, 60.0);
    // Real time moves it; the device clock does not.
    world->GetClock().SetUtcNow(Engine::DateTime::FromParts(2001, 1, 1, 0, 0, 0, 0, Engine::DateTimeKind::Utc));
    world->GetClock().AdvanceRealTime(10);
    EXPECT_NEAR((DateTimeUtility::UtcNow().Ticks - server0.Ticks) / 1e7 - elapsed0, 10.0, 1.0);
}

TEST_F(DateTimeUtilityTest, AnswerInTheEraAfter2036) {
    FakeSntpServer server(Answer(60u, 0x80000000u));  // 60.5 s after the 2036 wrap
    ASSERT_EQ(Sync(server), true);
    const auto wrap = Engine::DateTime::FromParts(2036, 2, 7, 6, 28, 16, 0, Engine::DateTimeKind::Utc);
    const int64_t delta = DateTimeUtility::UtcNow().Ticks - wrap.Ticks;
    EXPECT_GE(delta, Engine::TimeSpan::FromMilliseconds(60500).Ticks);
    EXPECT_LT(delta, Engine::TimeSpan::FromSeconds(120).Ticks);
}

TEST_F(DateTimeUtilityTest, BadOrMissingAnswersFailAndKeepTheDeviceClock) {
    struct Case {
        const char* Name;
        std::optional<std::vector<uint8_t>> Answer;
    };
    const Case cases[] = {
        {"Short", Answer(3976214400u, 0, 4, 47)},
        {"ZeroTransmitTime", Answer(0, 0)},
        {"ClientMode", Answer(3976214400u, 0, 3)},
        {"Silence", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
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
    std::filesystem::create_directories(resources / "Resources/Config");
    ASSERT_TRUE(Engine::Files::WriteAllText(resources / "Resources/Config/LoggerConfig.json",
                                            R"({"Loggers": {"DateTimeUtility": "Off"}})"));
    Engine::Resources::SetRoot(resources);
    OrvendellGames::Utilities::LogManager::ResetForTests();
    FakeSntpServer server(std::nullopt);
    DateTimeUtility::SetServer({"127.0.0.1", server.Port(), 0.3});
    auto result = std::make_shared<std::atomic<int>>(-1);
    DateTimeUtility::SyncCompleted = [result](bool synced) { *result = synced ? 1 : 0; };
    DateTimeUtility::Start();
    Engine::Resources::SetRoot(TestSupport::SourcePath("tests/publisher/framework/fixtures"));
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return *result >= 0; }));
    EXPECT_EQ(*result, 0);
    EXPECT_FALSE(Engine::Log::Contains("Failed to get NTP time."));
    std::filesystem::remove_all(resources);
}

}  // namespace
