/*
 * Redirects the privacy-policy module's four addresses to a local server. Apply loads and
 * validates the settings, then ApplyTo edits the module's own configuration object in place, so it
 * has to run before the module reads those addresses.
 */
#include "app/boot/PrivacyPolicySettings.h"

#include <utility>

#include "app/boot/SimulationSettings.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"

namespace App {

std::string PrivacyPolicySettings::Validate() const {
    const std::pair<const char*, const std::string*> paths[] = {
        {"privacyPolicyTextPath", &privacyPolicyTextPath},
        {"termsAndConditionsTextPath", &termsAndConditionsTextPath},
        {"privacyPolicyPagePath", &privacyPolicyPagePath},
        {"termsAndConditionsPagePath", &termsAndConditionsPagePath}};
    // Empty paths pass because they mean "keep the configured address".
    for (const auto& [name, path] : paths)
        if (!path->empty() && path->front() != '/')
            return "\"" + std::string(name) + "\" must start with '/', not \"" + *path + "\"";
    return {};
}

void PrivacyPolicySettings::ApplyTo(OrvendellGames::PrivacyPolicyPopup::PrivacyPolicyConfig& config,
                                    const std::string& baseUrl) const {
    auto point = [&baseUrl](std::string& url, const std::string& path) {
        // Plain concatenation: the leading '/' that Validate demands is what separates path from
        // base, so baseUrl should not end in one.
        if (!path.empty()) url = baseUrl + path;
    };
    point(config.privacyPolicyTextFetchURL.url, privacyPolicyTextPath);
    point(config.termsAndConditionsTextFetchURL.url, termsAndConditionsTextPath);
    point(config.privacyPolicyURL.url, privacyPolicyPagePath);
    point(config.termsAndConditionsURL.url, termsAndConditionsPagePath);
}

std::string PrivacyPolicySettings::Apply(const std::filesystem::path& simulation, const std::string& baseUrl) {
    const std::filesystem::path file = simulation / kFileName;
    std::error_code ec;
    // With no server running the file is not even opened, so its mistakes go unreported.
    if (baseUrl.empty() || !std::filesystem::exists(file, ec)) return {};
    PrivacyPolicySettings settings;
    if (std::string problem = SimulationSettings::Load(file, settings); !problem.empty()) return problem;
    // Without a configuration there is nothing to redirect, and that is not reported as a problem.
    if (auto config = OrvendellGames::PrivacyPolicyPopup::PrivacyPolicy::Config()) settings.ApplyTo(*config, baseUrl);
    return {};
}

}  // namespace App
