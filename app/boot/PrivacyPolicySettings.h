#pragma once
// Where the desktop build's privacy-policy module finds its texts and pages:
// assets/Simulation/PrivacyPolicy.json names paths below the loopback HTTP server's address,
// which replace the configured addresses once that server runs. An empty path keeps the
// configured address.
#include <filesystem>
#include <string>

#include "engine/core/Reflect.h"

namespace OrvendellGames::PrivacyPolicyPopup {
class PrivacyPolicyConfig;
}

namespace App {

struct PrivacyPolicySettings {
    static constexpr const char* kFileName = "PrivacyPolicy.json";

    std::string privacyPolicyTextPath;
    std::string termsAndConditionsTextPath;
    std::string privacyPolicyPagePath;
    std::string termsAndConditionsPagePath;

    void Reflect(Engine::Visitor& v) {
        v.Field("privacyPolicyTextPath", privacyPolicyTextPath);
        v.Field("termsAndConditionsTextPath", termsAndConditionsTextPath);
        v.Field("privacyPolicyPagePath", privacyPolicyPagePath);
        v.Field("termsAndConditionsPagePath", termsAndConditionsPagePath);
    }
    // The first path that does not start with '/', or empty.
    std::string Validate() const;
    // Points the configuration's addresses below baseUrl.
    void ApplyTo(OrvendellGames::PrivacyPolicyPopup::PrivacyPolicyConfig& config, const std::string& baseUrl) const;

    // Reads <simulation>/PrivacyPolicy.json into the module's configuration when a server runs
    // (baseUrl not empty) and the file is there; the problem with a bad file, else empty.
    static std::string Apply(const std::filesystem::path& simulation, const std::string& baseUrl);
};

}  // namespace App
