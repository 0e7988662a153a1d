/*
 * Asks a server for the time with one 48-byte datagram and turns the transmit time of the reply
 * into UTC. Query does the network part: lookup, connected socket, send, then a poll on both the
 * socket and an eventfd that a stop request signals. The first datagram received goes to
 * ParseAnswer, whose verdict is final; nothing is sent again. Failures detected on the way come
 * back as a result with Error set. Descriptors and buffers are local to each call, and Query only
 * reads the settings.
 */
#include "platform/net/SntpClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/Log.h"

namespace Platform::Net {
namespace {

// 1900-01-01T00:00:00Z in DateTime ticks.
constexpr int64_t kNtpEpochTicks = 599'266'080'000'000'000LL;
constexpr uint8_t kModeServer = 4;

// Network order, high byte first: 83 AA 7E 80 reads as 0x83AA7E80.
uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

SntpResult Failure(std::string error) {
    SntpResult r;
    r.Error = std::move(error);
    return r;
}

// Reads errno, so it has to follow the failed call before another call can change it.
std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Owns one descriptor, a socket or the eventfd, and closes it on whichever path Query returns. A
// negative value from a failed call is held but not closed.
class Socket {
public:
    explicit Socket(int fd) : _fd(fd) {}
    ~Socket() {
        if (_fd >= 0) ::close(_fd);
    }
    Socket(const Socket&) = delete;
    int Fd() const { return _fd; }

private:
    int _fd;
};

}  // namespace

// An infinite time-out is capped too. NaN, zero and negative values pass through here and are
// refused by Query.
SntpClient::SntpClient(SntpSettings settings) : _settings(std::move(settings)) {
    // Also keeps the deadline arithmetic far from overflow.
    if (_settings.ReceiveTimeoutSeconds > kMaxReceiveTimeoutSeconds) {
        std::ostringstream text;
        text << "SNTP receive time-out of " << _settings.ReceiveTimeoutSeconds << " s is above the cap; using "
             << kMaxReceiveTimeoutSeconds << " s";
        Engine::Log::Warning(text.str());
        _settings.ReceiveTimeoutSeconds = kMaxReceiveTimeoutSeconds;
    }
}

std::array<uint8_t, SntpClient::kPacketBytes> SntpClient::BuildRequest() {
    std::array<uint8_t, kPacketBytes> packet{};
    packet[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    return packet;
}

Engine::DateTime SntpClient::NtpToUtc(uint32_t seconds, uint32_t fraction) {
    int64_t total = seconds;
    // With the top bit set the count stands as it is: 0x83AA7E80 is 1970-01-01. With it clear,
    // 2^32 seconds are added, so 0 means 2036-02-07 06:28:16. The results therefore span 1968 to
    // 2104.
    if ((seconds & 0x80000000u) == 0) total += int64_t{1} << 32;
    // Multiplied in 64 bits before the shift, which a 32-bit fraction cannot overflow: 0x80000000
    // gives half a second, 5,000,000 ticks.
    int64_t fractionTicks = static_cast<int64_t>((uint64_t{fraction} * Engine::TimeSpan::TicksPerSecond) >> 32);
    return {kNtpEpochTicks + total * Engine::TimeSpan::TicksPerSecond + fractionTicks, Engine::DateTimeKind::Utc};
}

SntpResult SntpClient::ParseAnswer(const uint8_t* data, size_t size) {
    // Comes first because the checks below index into the packet. Longer answers pass, and their
    // extra bytes are ignored.
    if (!data || size < kPacketBytes)
        return Failure("SNTP answer too short: " + std::to_string(size) + " of " + std::to_string(kPacketBytes) +
                       " bytes");
    // Drops the leap and version bits, so 0x1C yields mode 4.
    uint8_t mode = data[0] & 0x07;
    if (mode != kModeServer) return Failure("SNTP answer is not from a server (mode " + std::to_string(mode) + ")");
    uint8_t stratum = data[1];
    if (stratum == 0) {
        // A kiss-o'-death packet: the server refuses to serve; its code sits in the reference id.
        std::string code(reinterpret_cast<const char*>(data + 12), 4);
        // Keeps the error text printable; bytes from 0x80 up are replaced whether char is signed
        // or not.
        for (char& c : code)
            if (c < 0x20 || c > 0x7e) c = '?';
        return Failure("SNTP server refused the request (stratum 0, code " + code + ")");
    }
    uint32_t seconds = ReadBigEndian32(data + 40);
    uint32_t fraction = ReadBigEndian32(data + 44);
    // Otherwise NtpToUtc would take the empty field for the start of the 2036 era.
    if (seconds == 0 && fraction == 0) return Failure("SNTP answer has no transmit time");
    SntpResult r;
    r.Success = true;
    r.UtcTime = NtpToUtc(seconds, fraction);
    return r;
}

SntpResult SntpClient::Query(std::stop_token stop) const {
    if (_settings.Host.empty()) return Failure("SNTP host is empty");
    if (!std::isfinite(_settings.ReceiveTimeoutSeconds) || _settings.ReceiveTimeoutSeconds <= 0)
        return Failure("SNTP receive time-out must be a positive number of seconds");

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    std::string port = std::to_string(_settings.Port);
    if (int rc = ::getaddrinfo(_settings.Host.c_str(), port.c_str(), &hints, &found); rc != 0 || !found) {
        if (found) ::freeaddrinfo(found);
        return Failure("SNTP name lookup of " + _settings.Host + " failed: " + ::gai_strerror(rc));
    }
    // Copied out so that the list can be freed before the early returns below.
    sockaddr_storage address{};
    socklen_t addressLength = found->ai_addrlen;
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);

    Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (socket.Fd() < 0) return Failure(SystemError("SNTP socket"));
    // Connecting a UDP socket sends nothing; it makes the kernel drop datagrams from other
    // addresses and lets a refused port show up as a receive error instead of a time-out.
    if (::connect(socket.Fd(), reinterpret_cast<sockaddr*>(&address), addressLength) != 0)
        return Failure(SystemError("SNTP connect"));
    // A stop request wakes the wait below through this descriptor.
    Socket stopEvent(::eventfd(0, EFD_CLOEXEC));
    if (stopEvent.Fd() < 0) return Failure(SystemError("SNTP event"));
    // Declared after stopEvent, so it is destroyed first and cannot write to a closed descriptor.
    // If stop was already requested it runs right here, and the poll below returns at once.
    std::stop_callback wake(stop, [fd = stopEvent.Fd()] {
        uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
    });
    auto request = BuildRequest();
    if (::send(socket.Fd(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
        return Failure(SystemError("SNTP send"));

    using Clock = std::chrono::steady_clock;
    // Counted from after the lookup and the send, on a clock that changes to the system time do
    // not move.
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(_settings.ReceiveTimeoutSeconds));
    // Larger than a packet so that an oversized datagram is seen whole rather than cut to 48 bytes.
    uint8_t answer[512];
    for (;;) {
        // Recomputed on each pass, so interrupting signals do not extend the wait. Whole
        // milliseconds only: less than 1 ms left counts as timed out.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Failure("SNTP answer timed out");
        pollfd p[2] = {{socket.Fd(), POLLIN, 0}, {stopEvent.Fd(), POLLIN, 0}};
        int ready = ::poll(p, 2, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Failure(SystemError("SNTP poll"));
        if (ready == 0) return Failure("SNTP answer timed out");
        // Tested before the socket, so cancelling wins when an answer is ready too.
        if (p[1].revents) {
            SntpResult cancelled = Failure("SNTP query cancelled");
            cancelled.Cancelled = true;
            return cancelled;
        }
        ssize_t n = ::recv(socket.Fd(), answer, sizeof answer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure(SystemError("SNTP receive"));
        // An empty datagram gives n = 0 and fails the length check there.
        return ParseAnswer(answer, static_cast<size_t>(n));
    }
}

}  // namespace Platform::Net
