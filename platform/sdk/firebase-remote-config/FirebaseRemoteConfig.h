#pragma once
// The Firebase remote-configuration client: config settings, in-app defaults, a fetch of the
// server's values, their activation, and typed reads of the active values (else the defaults,
// else the type's zero). Values are text, read typed as the client's getters do.
//
// The control side picks each answer through the kit's plans, keyed by the call's name:
//   "SetConfigSettings", "SetDefaults", "Fetch", "Activate": at once, inside the call, later, with
//   an error or never. A Fail plan's error is the Firebase error code (an integer, 0 when it is
//   not one) and its message the exception's message.
//   "Fetch" data {"values": {...}} adds to the server's values for that fetch. A fetch not answered
//   within the settings' fetch time-out fails then, as the client's does (on the main thread).
// The server's values come from SetServerValues and, in the desktop build, from the shared
// remote-config.json (LoadRemoteValues). Callbacks come on the plan's thread, as the client's
// task continuations do; a caller that needs the main thread marshals.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>
#include <stdexcept>
#include <string>

#include "platform/sdk/kit/StandIn.h"
#include "platform/sdk/remote-values/RemoteValues.h"

namespace Platform::Sdk {

class FirebaseException : public std::runtime_error {
public:
    FirebaseException(int errorCode, const std::string& message) : std::runtime_error(message), _errorCode(errorCode) {}
    int ErrorCode() const { return _errorCode; }

private:
    int _errorCode;
};

struct FirebaseConfigSettings {
    uint64_t FetchTimeoutInMilliseconds = 60000;
    uint64_t MinimumFetchIntervalInMilliseconds = 43200000;
};

class FirebaseRemoteConfig : public StandIn {
public:
    static constexpr const char* kClientName = "FirebaseRemoteConfig";
    using Done = std::function<void()>;
    using Failed = std::function<void(const FirebaseException&)>;

    static FirebaseRemoteConfig& Instance();
    FirebaseRemoteConfig();

    void SetConfigSettings(FirebaseConfigSettings settings, Done done, Failed failed);
    void SetDefaults(RemoteValueMap defaults, Done done, Failed failed);
    // With the client's default cache expiration, or with one of its own.
    void Fetch(Done done, Failed failed);
    void Fetch(uint64_t cacheExpirationInMilliseconds, Done done, Failed failed);
    // `changed`: the active values differ from before.
    void Activate(std::function<void(bool changed)> done, Failed failed);

    bool GetBoolean(const std::string& key) const;
    int64_t GetLong(const std::string& key) const;
    double GetDouble(const std::string& key) const;
    std::string GetString(const std::string& key) const;

    // Control side.
    void SetServerValues(RemoteValueMap values);
    // The server's values from "<folder>/remote-config.json"; a missing file keeps them, a bad one
    // is logged, keeps them and returns false.
    bool LoadRemoteValues(const std::string& folder);
    FirebaseConfigSettings Settings() const;

protected:
    void OnReset() override;

private:
    void FetchWith(std::vector<std::pair<std::string, std::string>> args, Done done, Failed failed);
    // The active value of `key`, else its default; nullopt when neither holds one.
    std::optional<std::string> Text(const std::string& key) const;
    static FirebaseException ExceptionOf(const std::string& error, const std::string& message);

    mutable std::mutex _mutex;
    FirebaseConfigSettings _settings;
    RemoteValueMap _server;
    RemoteValueMap _defaults;
    RemoteValueMap _fetched;
    RemoteValueMap _active;
    bool _hasFetched = false;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterFirebaseRemoteConfigStandIn();

}  // namespace Platform::Sdk
