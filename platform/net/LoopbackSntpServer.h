#pragma once
// A time server on 127.0.0.1 (a free UDP port) in a thread of its own, for tests and the desktop
// build: it answers every request with one packet, or stays silent until given one, when it answers
// the requests it kept waiting too. Every request is logged.
#include <netinet/in.h>

#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/DateTime.h"
#include "platform/net/SntpClient.h"

namespace Platform::Net {

class LoopbackSntpServer {
public:
    using Packet = std::vector<uint8_t>;

    // No answer: silent. Throws std::runtime_error when no port can be had.
    explicit LoopbackSntpServer(std::optional<Packet> answer);
    ~LoopbackSntpServer();
    LoopbackSntpServer(const LoopbackSntpServer&) = delete;
    LoopbackSntpServer& operator=(const LoopbackSntpServer&) = delete;

    // A 48-byte server answer (version 3) with this transmit time; other modes and stratum 0 make
    // the bad answers a client must refuse.
    static Packet Answer(uint32_t seconds, uint32_t fraction, uint8_t mode = 4, uint8_t stratum = 2);
    // A good answer telling `utc` (the desktop build serves its own clock this way).
    static Packet AnswerAt(Engine::DateTime utc);

    // From now on answers with `answer`, starting with the requests it kept waiting.
    void SetAnswer(std::optional<Packet> answer);

    uint16_t Port() const { return _port; }
    SntpSettings Settings(double receiveTimeoutSeconds = 2) const { return {"127.0.0.1", _port, receiveTimeoutSeconds}; }
    // The requests as received, in order.
    std::vector<Packet> Requests() const;
    size_t RequestCount() const;
    // Blocks until `count` requests have come, for at most `maxSeconds`; false when they have not.
    bool WaitForRequests(size_t count, double maxSeconds) const;

private:
    void Serve();

    int _socket = -1;
    int _stopEvent = -1;
    uint16_t _port = 0;
    mutable std::mutex _mutex;
    mutable std::condition_variable _arrived;
    std::optional<Packet> _answer;
    std::vector<Packet> _requests;
    std::vector<sockaddr_in> _waiting;
    std::thread _thread;
};

}  // namespace Platform::Net
