#pragma once
// Where the desktop build's region lookups go: assets/Simulation/ConsentLookup.json names, for
// each of the consent manager's two lookup endpoints, a path below the loopback HTTP server
// that stands in for the endpoint's host.
#include <string>

#include "engine/core/Reflect.h"

namespace App {

struct ConsentLookupSettings {
    static constexpr const char* kFileName = "ConsentLookup.json";

    std::string googleBasePath = "/consent/google";
    std::string engineBasePath = "/consent/engine";

    void Reflect(Engine::Visitor& v) {
        v.Field("googleBasePath", googleBasePath);
        v.Field("engineBasePath", engineBasePath);
    }
    // The first value out of range, or empty.
    std::string Validate() const;
};

}  // namespace App
