#pragma once
// The Admost mediation client, as far as its users call it so far: its start with a configuration
// record, the attribution user id, AdMob mediation revenue, and typed reads of its remote
// configuration, each given the value to return when it holds none. Values are text, read typed; a value that is not of the
// asked kind also gives the fallback.
//
// The control side picks the start's answer through the kit's plans, keyed "Initialize": at once,
// inside the call, later, with an error (the callback gets false and the plan's message, else its
// error) or never. A configuration without an application id fails inside the call.
//   "Initialize" data {"values": {...}} adds to the remote configuration when the start succeeds.
// The remote configuration comes from SetRemoteValues and, in the desktop build, from the shared
// remote-config.json (LoadRemoteValues). Callbacks come on the plan's thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sdk/kit/StandIn.h"
#include "platform/sdk/remote-values/RemoteValues.h"

namespace Platform::Sdk {

// What the client starts with. The flags are the texts "1" and "0"; UserConsent is left unset
// when the player's answer is not known.
struct AdmostConfiguration {
    std::string AppId;
    std::string UserChild = "0";
    bool IsHuaweiApp = false;
    bool IsApiHttps = true;
    std::optional<std::string> UserConsent;
    std::string SubjectToGDPR = "0";
    std::string SubjectToCCPA = "0";
};

class Admost : public StandIn {
public:
    static constexpr const char* kClientName = "Admost";
    using InitializeCallback = std::function<void(bool success, const std::string& error)>;

    static Admost& Instance();
    Admost();

    void Initialize(const AdmostConfiguration& configuration, InitializeCallback done);
    bool Initialized() const;
    void SetAttributionUserId(const std::string& userId);
    // Recorded as "TrackAdmobRevenue" with format (the client's ad-format code), revenue (the
    // engine's invariant text), placementId and adUnitId. A revenue that is not finite is refused
    // with std::invalid_argument.
    void TrackAdmobRevenue(int adFormat, double revenue, const std::string& placementId, const std::string& adUnitId);

    int64_t GetRemoteConfigLong(const std::string& key, int64_t fallback) const;
    bool GetRemoteConfigBool(const std::string& key, bool fallback) const;
    double GetRemoteConfigDouble(const std::string& key, double fallback) const;
    std::string GetRemoteConfigString(const std::string& key, const std::string& fallback) const;

    // Control side.
    void SetRemoteValues(RemoteValueMap values);
    // The remote configuration from "<folder>/remote-config.json"; a missing file keeps it, a bad
    // one is logged, keeps it and returns false.
    bool LoadRemoteValues(const std::string& folder);
    // The configuration of the last start and the last attribution user id; none before.
    std::optional<AdmostConfiguration> LastConfiguration() const;
    std::optional<std::string> AttributionUserId() const;

protected:
    void OnReset() override;

private:
    std::optional<std::string> Text(const std::string& key) const;

    mutable std::mutex _mutex;
    RemoteValueMap _values;
    bool _initialized = false;
    std::optional<AdmostConfiguration> _configuration;
    std::optional<std::string> _attributionUserId;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterAdmostStandIn();

}  // namespace Platform::Sdk
