/*
 * Tests the SNTP client against a loopback server that sends a prepared packet or stays silent.
 * Most tests follow an answer through a query to a UTC time or an error text, while packet parsing
 * and timestamp conversion are also called directly for their edge cases. Where a query has to be
 * stopped or answered late, it runs on a second thread, and the test waits until the server has
 * seen the request before acting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/net/LoopbackSntpServer.h"
#include "platform/net/SntpClient.h"

using Platform::Net::SntpClient;
using Platform::Net::SntpSettings;
using Engine::DateTime;
using Engine::DateTimeKind;

namespace {

using Packet = Platform::Net::LoopbackSntpServer::Packet;
using FakeTimeServer = Platform::Net::LoopbackSntpServer;

// The defaults make an answer the client accepts: mode 4 is a server and stratum 2 a synchronised
// one. Tests change one of them to get a bad answer.
Packet ServerAnswer(uint32_t seconds, uint32_t fraction, uint8_t mode = 4, uint8_t stratum = 2) {
    return FakeTimeServer::Answer(seconds, fraction, mode, stratum);
}

// NTP counts from 1900: 124 years of 365 days plus 30 leap days make 45290 days of 86400 seconds.
constexpr uint32_t k2024 = 3913056000u;  // 2024-01-01T00:00:00Z in NTP seconds

TEST(SntpClient, QueriesTheServerAndReadsItsTransmitTime) {
    // Ninety seconds past midnight is 00:01:30, and 0x80000000 is half of 2^32, so the fraction
    // adds 500 ms.
    FakeTimeServer server(ServerAnswer(k2024 + 90, 0x80000000u));
    auto result = SntpClient(server.Settings()).Query();
    ASSERT_TRUE(result.Success) << result.Error;
    EXPECT_EQ(result.UtcTime, DateTime::FromParts(2024, 1, 1, 0, 1, 30, 500));
    EXPECT_EQ(result.UtcTime.Kind, DateTimeKind::Utc);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const Packet& request = requests[0];
    ASSERT_EQ(request.size(), 48u);
    // In binary 00 011 011: no leap warning, version 3, mode 3 for a client.
    EXPECT_EQ(request[0], 0x1B);
    EXPECT_EQ(std::count(request.begin() + 1, request.end(), 0), 47);
}

TEST(SntpClient, BadAnswersAreReportedErrors) {
    struct Case {
        const char* name;
        std::optional<Packet> answer;
        const char* errorPart;
    };
    Packet shortAnswer = ServerAnswer(k2024, 0);
    // One byte less than the 48 of a full packet.
    shortAnswer.resize(47);
    // Stratum 0 marks a kiss of death, whose four-letter code sits in the reference id at bytes 12
    // to 15. The error has to pass that code on.
    Packet kiss = ServerAnswer(k2024, 0, 4, 0);
    std::copy_n("RATE", 4, kiss.begin() + 12);
    // Only a timestamp with both parts zero counts as missing; zero seconds with a fraction of 1
    // is a valid time in the rollover test below.
    const Case cases[] = {
        {"short", shortAnswer, "too short"},
        {"zero transmit time", ServerAnswer(0, 0), "no transmit time"},
        {"client mode", ServerAnswer(k2024, 0, 3), "not from a server"},
        {"broadcast mode", ServerAnswer(k2024, 0, 5), "not from a server"},
        {"kiss of death", kiss, "RATE"},
        {"silence", std::nullopt, "timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTimeServer server(c.answer);
        auto started = std::chrono::steady_clock::now();
        auto result = SntpClient(server.Settings(0.3)).Query();
        EXPECT_FALSE(result.Success);
        EXPECT_NE(result.Error.find(c.errorPart), std::string::npos) << result.Error;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    }
}

TEST(SntpClient, ClosedPortAndBadSettingsFailWithoutWaiting) {
    uint16_t closedPort;
    {
        FakeTimeServer probe(std::nullopt);  // its port is closed once it is gone
        closedPort = probe.Port();
    }
    auto refused = SntpClient({"127.0.0.1", closedPort, 2}).Query();
    EXPECT_FALSE(refused.Success);
    // Any error but a time-out shows that the refusal itself was noticed, not waited out.
    EXPECT_EQ(refused.Error.find("timed out"), std::string::npos) << refused.Error;

    // NaN needs its own case because it compares false with everything, so a plain test for zero
    // or less would accept it.
    for (SntpSettings bad : {SntpSettings{"", 123, 1}, SntpSettings{"127.0.0.1", 123, 0},
                             SntpSettings{"127.0.0.1", 123, -1},
                             SntpSettings{"127.0.0.1", 123, std::numeric_limits<double>::quiet_NaN()}}) {
        auto r = SntpClient(bad).Query();
        EXPECT_FALSE(r.Success);
        EXPECT_FALSE(r.Error.empty());
    }
}

TEST(SntpClient, ALongTimeOutIsCappedAndAStopEndsTheWaitAtOnce) {
    Engine::Log::StartCapture();
    // 61 is just above the cap of 60; the other two would not fit an integer duration if they were
    // converted before being capped.
    for (double asked : {61.0, 1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(asked);
        // Without this, the warning from the previous round would satisfy the check.
        Engine::Log::ClearCaptured();
        FakeTimeServer silent(std::nullopt);
        SntpClient client(silent.Settings(asked));
        EXPECT_EQ(client.Settings().ReceiveTimeoutSeconds, SntpClient::kMaxReceiveTimeoutSeconds);
        EXPECT_TRUE(Engine::Log::Contains("above the cap", Engine::LogType::Warning));
        std::stop_source stop;
        std::optional<Platform::Net::SntpResult> result;
        std::thread asker([&] { result = client.Query(stop.get_token()); });
        // This must not be an ASSERT: returning early would destroy a thread that is still
        // joinable and end the process.
        EXPECT_TRUE(silent.WaitForRequests(1, 5)) << "the query waits for its answer";
        auto stopped = std::chrono::steady_clock::now();
        stop.request_stop();
        // The result is written on the other thread and read only after this join, so it needs no
        // lock.
        asker.join();
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(1));
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Success);
        EXPECT_TRUE(result->Cancelled);
    }
    Engine::Log::ClearCaptured();
    EXPECT_EQ(SntpClient({"127.0.0.1", 123, 60}).Settings().ReceiveTimeoutSeconds, 60);
    EXPECT_FALSE(Engine::Log::Contains("above the cap")) << "the cap itself is allowed";
    Engine::Log::StopCapture();
}

TEST(SntpClient, ALateAnswerReachesTheWaitingClient) {
    FakeTimeServer server(std::nullopt);
    std::optional<Platform::Net::SntpResult> result;
    std::thread asker([&] { result = SntpClient(server.Settings(5)).Query(); });
    EXPECT_TRUE(server.WaitForRequests(1, 5));
    // The request is already in by now, so the server has to answer a client that is waiting, not
    // just the next one to ask.
    server.SetAnswer(ServerAnswer(k2024, 0));
    asker.join();
    ASSERT_TRUE(result && result->Success) << (result ? result->Error : "no result");
    EXPECT_EQ(result->UtcTime, DateTime::FromParts(2024, 1, 1));
}

// Seconds with the top bit set count from 1900, the others from 2^32 seconds later, 2036-02-07
// 06:28:16. So 0x3C, which is 60, gives 06:29:16.
TEST(SntpClient, TimestampsAcrossTheEraRollover) {
    struct Case {
        uint32_t seconds;
        uint32_t fraction;
        DateTime expected;
    };
    const Case cases[] = {
        {k2024, 0, DateTime::FromParts(2024, 1, 1)},
        {0x80000000u, 0, DateTime::FromParts(1968, 1, 20, 3, 14, 8)},  // earliest of era 0 read as such
        {0xFFFFFFFFu, 0, DateTime::FromParts(2036, 2, 7, 6, 28, 15)},  // last second of era 0
        {0, 1, DateTime::FromParts(2036, 2, 7, 6, 28, 16)},            // first of era 1
        {0x3C, 0x80000000u, DateTime::FromParts(2036, 2, 7, 6, 29, 16, 500)},
        {0x7FFFFFFFu, 0, DateTime::FromParts(2104, 2, 26, 9, 42, 23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The expected time is rebuilt from its ticks as UTC, so that both strings describe the
        // same kind of time.
        EXPECT_EQ(SntpClient::NtpToUtc(c.seconds, c.fraction).ToIsoString(), DateTime({c.expected.Ticks, DateTimeKind::Utc}).ToIsoString());
    }
    // A fraction just under one adds under a second, never a whole one.
    DateTime almost = SntpClient::NtpToUtc(k2024, 0xFFFFFFFFu);
    // The fraction is about 999.9999998 ms, so rounding to the nearest millisecond would carry
    // into the next second.
    EXPECT_EQ(almost.Second(), 0);
    EXPECT_EQ(almost.Millisecond(), 999);
}

TEST(SntpClient, AnEraOneAnswerFromTheServer) {
    FakeTimeServer server(ServerAnswer(0x10, 0));
    auto result = SntpClient(server.Settings()).Query();
    ASSERT_TRUE(result.Success) << result.Error;
    EXPECT_EQ(result.UtcTime, DateTime::FromParts(2036, 2, 7, 6, 28, 32));
}

TEST(SntpClient, TheLoopbackServerCanTellAGivenTime) {
    // The two times lie on either side of the 2036 rollover. A millisecond is 4294967.296 units of
    // the fraction, not a whole number, so the second one also tests rounding on the way there and
    // back.
    for (DateTime at : {DateTime::FromParts(2031, 5, 6, 7, 8, 9, 250), DateTime::FromParts(2040, 1, 1, 0, 0, 0, 1)}) {
        SCOPED_TRACE(at.ToIsoString());
        FakeTimeServer server(FakeTimeServer::AnswerAt(at));
        auto result = SntpClient(server.Settings()).Query();
        ASSERT_TRUE(result.Success) << result.Error;
        EXPECT_EQ(result.UtcTime, at);
    }
}

TEST(SntpClient, ParseAnswerRejectsGarbage) {
    // The stated size is sufficient here, so the null pointer itself has to be caught.
    EXPECT_FALSE(SntpClient::ParseAnswer(nullptr, 48).Success);
    uint8_t noise[64];
    for (size_t i = 0; i < sizeof noise; ++i) noise[i] = static_cast<uint8_t>(i * 37 + 11);
    for (size_t size : {size_t{0}, size_t{1}, size_t{47}}) EXPECT_FALSE(SntpClient::ParseAnswer(noise, size).Success);
    // A longer datagram (extension fields) is read by its first 48 bytes.
    Packet longer = ServerAnswer(k2024, 0);
    longer.resize(68, 0xEE);
    EXPECT_TRUE(SntpClient::ParseAnswer(longer.data(), longer.size()).Success);
}

}  // namespace
