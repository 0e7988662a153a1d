/*
 * Plays the Admost client for its callers: it records calls through StandIn and lets Answer decide
 * how a start ends. Initialize keeps the configuration and, when the answer comes, merges its
 * values into the same map that SetRemoteValues and LoadRemoteValues fill. The typed getters read
 * that map as text and convert at the moment of the read. _mutex guards the values, the started
 * flag, the configuration and the user id, and the start's callback runs with it released.
 */
#include "platform/sdk/admost/Admost.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/FormatArg.h"

namespace Platform::Sdk {

Admost& Admost::Instance() {
    static Admost instance;
    return instance;
}

Admost::Admost() : StandIn(kClientName) {}

void Admost::Initialize(const AdmostConfiguration& configuration, InitializeCallback done) {
    std::vector<std::pair<std::string, std::string>> args = {
        {"appId", configuration.AppId},
        {"userChild", configuration.UserChild},
        {"huawei", configuration.IsHuaweiApp ? "true" : "false"},
        {"https", configuration.IsApiHttps ? "true" : "false"}};
    // An unset consent leaves the argument out of the record, which keeps "not known" apart from a
    // given answer.
    if (configuration.UserConsent) args.emplace_back("userConsent", *configuration.UserConsent);
    args.emplace_back("subjectToGDPR", configuration.SubjectToGDPR);
    args.emplace_back("subjectToCCPA", configuration.SubjectToCCPA);
    Record("Initialize", std::move(args));
    {
        // Kept before the id check below, so LastConfiguration also shows a start that was refused
        // for an empty id.
        std::lock_guard lock(_mutex);
        _configuration = configuration;
    }
    if (configuration.AppId.empty()) {
        if (done) done(false, "The application id is empty");
        return;
    }
    Answer(
        "Initialize", {},
        [this, done](const nlohmann::json& data) {
            RemoteValueMap extra;
            std::string error;
            bool ok = RemoteValues::FromAnswerData(data, extra, error);
            if (!ok) Engine::Log::Write(Engine::LogType::Error, kClientName, "bad Initialize data: " + error);
            {
                std::lock_guard lock(_mutex);
                // Keys in extra replace equal keys and the rest stay: {a:1, b:2} with an answer of
                // {b:3} gives {a:1, b:3}.
                for (auto& [key, value] : extra) _values[key] = value;
                _initialized = ok;
            }
            // Called after the lock's block ends, because _mutex is not recursive and done may
            // call Initialized or a getter.
            if (done) done(ok, ok ? std::string() : "bad Initialize data: " + error);
        },
        [done](const Failure& f) {
            if (done) done(false, f.Message.empty() ? f.Error : f.Message);
        });
}

void Admost::SetAttributionUserId(const std::string& userId) {
    Record("SetAttributionUserId", {{"userId", userId}});
    std::lock_guard lock(_mutex);
    _attributionUserId = userId;
}

void Admost::TrackAdmobRevenue(int adFormat, double revenue, const std::string& placementId,
                               const std::string& adUnitId) {
    // Checked ahead of Record, so a refused NaN or infinity leaves no entry; zero and negative
    // amounts pass.
    if (!std::isfinite(revenue)) throw std::invalid_argument("AdMob revenue must be a finite number");
    Record("TrackAdmobRevenue", {{"format", std::to_string(adFormat)},
                                 {"revenue", Engine::FormatArg(revenue).ToString()},
                                 {"placementId", placementId},
                                 {"adUnitId", adUnitId}});
}

std::optional<AdmostConfiguration> Admost::LastConfiguration() const {
    std::lock_guard lock(_mutex);
    return _configuration;
}

std::optional<std::string> Admost::AttributionUserId() const {
    std::lock_guard lock(_mutex);
    return _attributionUserId;
}

bool Admost::Initialized() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

// Copies the text out under the lock, so the getters convert it without holding _mutex.
std::optional<std::string> Admost::Text(const std::string& key) const {
    std::lock_guard lock(_mutex);
    if (auto it = _values.find(key); it != _values.end()) return it->second;
    return std::nullopt;
}

int64_t Admost::GetRemoteConfigLong(const std::string& key, int64_t fallback) const {
    auto text = Text(key);
    return text ? RemoteValues::ToLong(*text).value_or(fallback) : fallback;
}

bool Admost::GetRemoteConfigBool(const std::string& key, bool fallback) const {
    auto text = Text(key);
    return text ? RemoteValues::ToBool(*text).value_or(fallback) : fallback;
}

double Admost::GetRemoteConfigDouble(const std::string& key, double fallback) const {
    auto text = Text(key);
    return text ? RemoteValues::ToDouble(*text).value_or(fallback) : fallback;
}

std::string Admost::GetRemoteConfigString(const std::string& key, const std::string& fallback) const {
    return Text(key).value_or(fallback);
}

void Admost::SetRemoteValues(RemoteValueMap values) {
    std::lock_guard lock(_mutex);
    // Replaces the whole map, unlike the merge in Initialize: keys absent from the new values are
    // gone.
    _values = std::move(values);
}

bool Admost::LoadRemoteValues(const std::string& folder) {
    auto values = RemoteValues::LoadFolderFor(kClientName, folder);
    if (!values) return false;
    // An empty result counts as success but is not stored, since SetRemoteValues would wipe the
    // values already held.
    if (!values->empty()) SetRemoteValues(std::move(*values));
    return true;
}

void Admost::OnReset() {
    std::lock_guard lock(_mutex);
    _values.clear();
    _initialized = false;
    _configuration.reset();
    _attributionUserId.reset();
}

void RegisterAdmostStandIn() {
    Admost::Instance();
}

}  // namespace Platform::Sdk
