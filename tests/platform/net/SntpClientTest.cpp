#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/net/SntpClient.h"

using Platform::Net::SntpClient;
using Platform::Net::SntpSettings;
using Engine::DateTime;
using Engine::DateTimeKind;

namespace {

using Packet = std::vector<uint8_t>;

Packet ServerAnswer(uint32_t seconds, uint32_t fraction, uint8_t mode = 4, uint8_t stratum = 2) {
    Packet p(48, 0);
    p[0] = static_cast<uint8_t>(0x18 | mode);  // version 3
    p[1] = stratum;
    for (int i = 0; i < 4; ++i) {
        p[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
        p[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    return p;
}

// A UDP socket on 127.0.0.1 that takes one request and answers it with a fixed packet (or not at all).
class FakeTimeServer {
public:
    explicit FakeTimeServer(std::optional<Packet> answer) {
        _fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        _thread = std::thread([this, answer = std::move(answer)] {
            pollfd p{_fd, POLLIN, 0};
            if (::poll(&p, 1, 3000) != 1) return;
            uint8_t buffer[512];
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            ssize_t n = ::recvfrom(_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n > 0) request.assign(buffer, buffer + n);
            if (answer)
                ::sendto(_fd, answer->data(), answer->size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        });
    }
    ~FakeTimeServer() {
        _thread.join();
        ::close(_fd);
    }
    SntpSettings Settings(double timeout = 2) const { return {"127.0.0.1", port, timeout}; }
    // Valid once the client has returned: the server thread answers before the client can.
    Packet request;
    uint16_t port = 0;

private:
    int _fd = -1;
    std::thread _thread;
};

constexpr uint32_t k2024 = 3913056000u;  // 2024-01-01T00:00:00Z in NTP seconds

TEST(SntpClient, QueriesTheServerAndReadsItsTransmitTime) {
    FakeTimeServer server(ServerAnswer(k2024 + 90, 0x80000000u));
    auto result = SntpClient(server.Settings()).Query();
    ASSERT_TRUE(result.Success) << result.Error;
    EXPECT_EQ(result.UtcTime, DateTime::FromParts(2024, 1, 1, 0, 1, 30, 500));
    EXPECT_EQ(result.UtcTime.Kind, DateTimeKind::Utc);
    ASSERT_EQ(server.request.size(), 48u);
    EXPECT_EQ(server.request[0], 0x1B);
    EXPECT_EQ(std::count(server.request.begin() + 1, server.request.end(), 0), 47);
}

TEST(SntpClient, BadAnswersAreReportedErrors) {
    struct Case {
        const char* name;
        std::optional<Packet> answer;
        const char* errorPart;
    };
    Packet shortAnswer = ServerAnswer(k2024, 0);
    shortAnswer.resize(47);
    Packet kiss = ServerAnswer(k2024, 0, 4, 0);
    std::copy_n("RATE", 4, kiss.begin() + 12);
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
        FakeTimeServer probe(std::nullopt);
        closedPort = probe.port;
        // Wake the probe so it ends; its socket closes with it.
        int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(closedPort);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(s, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        ::close(s);
    }
    auto refused = SntpClient({"127.0.0.1", closedPort, 2}).Query();
    EXPECT_FALSE(refused.Success);
    EXPECT_EQ(refused.Error.find("timed out"), std::string::npos) << refused.Error;

    for (SntpSettings bad : {SntpSettings{"", 123, 1}, SntpSettings{"127.0.0.1", 123, 0},
                             SntpSettings{"127.0.0.1", 123, std::numeric_limits<double>::infinity()}}) {
        auto r = SntpClient(bad).Query();
        EXPECT_FALSE(r.Success);
        EXPECT_FALSE(r.Error.empty());
    }
}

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
        EXPECT_EQ(SntpClient::NtpToUtc(c.seconds, c.fraction).ToIsoString(), DateTime({c.expected.Ticks, DateTimeKind::Utc}).ToIsoString());
    }
    // A fraction just under one adds under a second, never a whole one.
    DateTime almost = SntpClient::NtpToUtc(k2024, 0xFFFFFFFFu);
    EXPECT_EQ(almost.Second(), 0);
    EXPECT_EQ(almost.Millisecond(), 999);
}

TEST(SntpClient, AnEraOneAnswerFromTheServer) {
    FakeTimeServer server(ServerAnswer(0x10, 0));
    auto result = SntpClient(server.Settings()).Query();
    ASSERT_TRUE(result.Success) << result.Error;
    EXPECT_EQ(result.UtcTime, DateTime::FromParts(2036, 2, 7, 6, 28, 32));
}

TEST(SntpClient, ParseAnswerRejectsGarbage) {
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
