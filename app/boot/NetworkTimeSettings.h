#pragma once
// Which time server the desktop build asks: assets/Simulation/NetworkTime.json.
#include <string>

#include "engine/core/Reflect.h"
#include "platform/net/SntpClient.h"

namespace App {

struct NetworkTimeSettings {
    static constexpr const char* kFileName = "NetworkTime.json";

    std::string host = "127.0.0.1";
    int port = 123;
    double receiveTimeoutSeconds = 3;

    void Reflect(Engine::Visitor& v) {
        v.Field("host", host);
        v.Field("port", port);
        v.Field("receiveTimeoutSeconds", receiveTimeoutSeconds);
    }
    // The first value out of range, or empty.
    std::string Validate() const;
    Platform::Net::SntpSettings ToSntp() const;
};

}  // namespace App
