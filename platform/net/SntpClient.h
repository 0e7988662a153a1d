#pragma once
// A one-shot SNTP query over UDP (IPv4). Query() blocks up to the receive time-out (or until it is
// asked to stop), so it is meant for a worker thread; the caller hands the result to the main
// thread itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>

#include "engine/core/DateTime.h"

namespace Platform::Net {

struct SntpSettings {
    std::string Host = "time.google.com";
    uint16_t Port = 123;
    // Capped at SntpClient::kMaxReceiveTimeoutSeconds.
    double ReceiveTimeoutSeconds = 3;
};

struct SntpResult {
    bool Success = false;
    bool Cancelled = false;  // stopped before an answer came
    Engine::DateTime UtcTime;  // the server's transmit time (Kind Utc) on success
    std::string Error;
};

class SntpClient {
public:
    static constexpr size_t kPacketBytes = 48;
    static constexpr double kMaxReceiveTimeoutSeconds = 60;

    // A receive time-out above the cap is lowered to it, with a warning.
    explicit SntpClient(SntpSettings settings = {});
    const SntpSettings& Settings() const { return _settings; }

    // Resolves the host, takes its first IPv4 address, sends one request and waits for the answer,
    // or until `stop` is requested (then Cancelled, at once; the name lookup itself is not cut short).
    SntpResult Query(std::stop_token stop = {}) const;

    // Version 3, client mode, everything else zero.
    static std::array<uint8_t, kPacketBytes> BuildRequest();
    // Checks a server answer (length, server mode, stratum, transmit time) and reads its time.
    static SntpResult ParseAnswer(const uint8_t* data, size_t size);
    // NTP seconds and fraction since 1900 to UTC. Seconds with the top bit clear belong to the
    // era that starts in 2036 (the 32-bit counter wraps on 2036-02-07).
    static Engine::DateTime NtpToUtc(uint32_t seconds, uint32_t fraction);

private:
    SntpSettings _settings;
};

}  // namespace Platform::Net
