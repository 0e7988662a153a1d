/*
 * Binds a UDP socket to a loopback port the kernel picks and runs one thread that logs each
 * datagram, whatever its content, and sends the current packet back. Without a packet the thread
 * queues the senders, and SetAnswer empties that queue once it is given one. The mutex guards the
 * packet, the log and the queue, which the thread shares with callers; socket and port are fixed
 * before the thread starts. An eventfd wakes the thread for shutdown.
 */
#include "platform/net/LoopbackSntpServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace Platform::Net {

LoopbackSntpServer::LoopbackSntpServer(std::optional<Packet> answer) : _answer(std::move(answer)) {
    _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    _stopEvent = ::eventfd(0, EFD_CLOEXEC);
    // The port stays 0 for bind, which makes the kernel choose; getsockname then writes the chosen
    // port back into this struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (_socket < 0 || _stopEvent < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // No destructor runs after a throwing constructor, so the descriptors are closed by hand.
        if (_socket >= 0) ::close(_socket);
        if (_stopEvent >= 0) ::close(_stopEvent);
        throw std::runtime_error("LoopbackSntpServer: cannot bind 127.0.0.1");
    }
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Serve(); });
}

LoopbackSntpServer::~LoopbackSntpServer() {
    uint64_t one = 1;
    // The thread does not read the counter back, so it stays signalled and is seen at the next
    // poll even if a request is being handled now. The descriptors may close only after the join.
    [[maybe_unused]] auto written = ::write(_stopEvent, &one, sizeof one);
    _thread.join();
    ::close(_socket);
    ::close(_stopEvent);
}

LoopbackSntpServer::Packet LoopbackSntpServer::Answer(uint32_t seconds, uint32_t fraction, uint8_t mode,
                                                      uint8_t stratum) {
    Packet p(SntpClient::kPacketBytes, 0);
    // Mode fills the low three bits: mode 4 gives 0x1C.
    p[0] = static_cast<uint8_t>(0x18 | (mode & 0x07));  // version 3
    p[1] = stratum;
    for (int i = 0; i < 4; ++i) {
        p[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
        p[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    return p;
}

// The inverse of NtpToUtc. One tick past a second becomes fraction 430, which the client turns
// back into 1 tick; 429 would truncate to 0.
LoopbackSntpServer::Packet LoopbackSntpServer::AnswerAt(Engine::DateTime utc) {
    // Ticks since 1900; the 32-bit seconds wrap into the next era as the client expects.
    const int64_t ticks = utc.Ticks - SntpClient::NtpToUtc(0x80000000u, 0).Ticks +
                          int64_t{0x80000000} * Engine::TimeSpan::TicksPerSecond;
    const int64_t seconds = ticks / Engine::TimeSpan::TicksPerSecond;
    const int64_t rest = ticks % Engine::TimeSpan::TicksPerSecond;
    // Rounded up, so that the client's truncation gives the tick back.
    const uint64_t fraction = ((static_cast<uint64_t>(rest) << 32) + Engine::TimeSpan::TicksPerSecond - 1) /
                              Engine::TimeSpan::TicksPerSecond;
    return Answer(static_cast<uint32_t>(seconds), static_cast<uint32_t>(fraction));
}

void LoopbackSntpServer::SetAnswer(std::optional<Packet> answer) {
    // Held through the sends, so a request is either queued already or finds the new packet.
    std::lock_guard lock(_mutex);
    _answer = std::move(answer);
    // Going silent leaves the queue for the next packet.
    if (!_answer) return;
    for (const sockaddr_in& to : _waiting)
        ::sendto(_socket, _answer->data(), _answer->size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    _waiting.clear();
}

std::vector<LoopbackSntpServer::Packet> LoopbackSntpServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

size_t LoopbackSntpServer::RequestCount() const {
    std::lock_guard lock(_mutex);
    return _requests.size();
}

bool LoopbackSntpServer::WaitForRequests(size_t count, double maxSeconds) const {
    std::unique_lock lock(_mutex);
    // The log is never cleared, so the count runs from construction, not from this call.
    return _arrived.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return _requests.size() >= count; });
}

void LoopbackSntpServer::Serve() {
    pollfd waits[2] = {{_stopEvent, POLLIN, 0}, {_socket, POLLIN, 0}};
    for (;;) {
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked first, so a stop wins over datagrams still unread.
        if (waits[0].revents) return;
        uint8_t buffer[512];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        ssize_t n = ::recvfrom(_socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) continue;
        {
            // Logged before the reply, so a client holding its answer finds its request in the
            // log.
            std::lock_guard lock(_mutex);
            _requests.emplace_back(buffer, buffer + n);
            if (_answer)
                ::sendto(_socket, _answer->data(), _answer->size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
            else
                _waiting.push_back(from);
        }
        _arrived.notify_all();
    }
}

}  // namespace Platform::Net
