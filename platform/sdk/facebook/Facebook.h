#pragma once
// The app-events client: its start, the app's activation and the advertiser-tracking switch.
// The app-event calls (logging events and purchases) join this class beside them.
//
// The control side picks the start's answer through the kit's plans, keyed "Init": the client
// becomes initialized and calls back (at once, inside the call, later); a Fail plan calls back
// with the client still not initialized, as the client reports a failed start; Never does not
// call back. SetInitialized marks the client started before anyone asks (another library did).
// Callbacks come on the plan's thread.
//
// The configured app id is the client's own setting, empty unless set: by SetAppId, or in the
// desktop build by "<simulation>/FacebookSettings.json", {"appId": "<text>"} (LoadSettings).
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

class Facebook : public StandIn {
public:
    static constexpr const char* kClientName = "Facebook";

    static Facebook& Instance();
    Facebook();

    bool IsInitialized();
    // The callback comes once the start has ended, successfully or not; ask IsInitialized then.
    void Init(std::function<void()> onInitComplete);
    void ActivateApp();
    void SetAdvertiserTrackingEnabled(bool enabled);
    // The app id the client was configured with; empty when none.
    std::string AppId() const;

    // Control side.
    void SetInitialized(bool initialized);
    void SetAppId(std::string appId);
    static constexpr const char* kSettingsFile = "FacebookSettings.json";
    // Reads the app id from "<folder>/FacebookSettings.json". A missing file keeps it and is no
    // error; a bad one (not an object, another member, an app id that is not text) is logged,
    // keeps it and returns false.
    bool LoadSettings(const std::string& folder);
    bool Activated() const;
    // The last flag set; none before the first.
    std::optional<bool> AdvertiserTrackingEnabled() const;

protected:
    void OnReset() override;

private:
    mutable std::mutex _mutex;
    bool _initialized = false;
    bool _activated = false;
    std::optional<bool> _advertiserTracking;
    std::string _appId;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterFacebookStandIn();

}  // namespace Platform::Sdk
