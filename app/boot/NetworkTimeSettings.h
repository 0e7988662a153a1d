#pragma once
// Which time server the desktop build asks: assets/Simulation/NetworkTime.json.
#include <string>

#include "engine/core/Reflect.h"
#include "platform/net/SntpClient.h"

namespace App {

struct NetworkTimeSettings {
    static constexpr const char* kFileName = "NetworkTime.json";

    // Local: the boot serves this machine's clock from a loopback time server and asks that, so
    // a desktop run sends nothing off the machine; host and port are then not used.
    bool local = false;
    std::string host = "127.0.0.1";
    int port = 123;
    double receiveTimeoutSeconds = 3;

    void Reflect(Engine::Visitor& v) {
        v.Field("local", local);
        v.Field("host", host);
        v.Field("port", port);
        v.Field("receiveTimeoutSeconds", receiveTimeoutSeconds);
    }
    // The first value out of range, or empty.
    std::string Validate() const;
    Platform::Net::SntpSettings ToSntp() const;
};

}  // namespace App
