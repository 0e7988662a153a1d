#pragma once
// The Firebase app client: the asynchronous check (and fix) of what the client needs on the
// device, which ends with a dependency status, and the default app object; and its crash
// reporter, with the collection switch and the user id attached to reports.
//
// The control side picks the answers through the kit's plans:
//   FirebaseApp "CheckAndFixDependencies"  data {"status": "<DependencyStatus name>"} (default
//       "Available"); a Fail plan faults the task with FirebaseAppException (its message, else its
//       error); Never leaves the task pending. The task continues on the main thread.
//   FirebaseCrashlytics "SetCrashlyticsCollectionEnabled", "SetUserId"  a Fail plan makes the call
//       throw FirebaseAppException, as the client does when it is not set up; otherwise it applies.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Task.h"
#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

class FirebaseAppException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DependencyStatus : int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// The app object the client hands out once it can run.
struct FirebaseAppInstance {
    std::string Name;
};

class FirebaseApp : public StandIn {
public:
    static constexpr const char* kClientName = "FirebaseApp";
    static constexpr const char* kDefaultAppName = "[DEFAULT]";

    static FirebaseApp& Instance();
    FirebaseApp();

    Engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // The same object on every call.
    std::shared_ptr<FirebaseAppInstance> DefaultInstance();

protected:
    void OnReset() override;

private:
    std::mutex _mutex;
    std::shared_ptr<FirebaseAppInstance> _default;
};

class FirebaseCrashlytics : public StandIn {
public:
    static constexpr const char* kClientName = "FirebaseCrashlytics";

    static FirebaseCrashlytics& Instance();
    FirebaseCrashlytics();

    void SetCrashlyticsCollectionEnabled(bool enabled);
    void SetUserId(const std::string& userId);

    // Control side: what was applied; none before the first call.
    std::optional<bool> CollectionEnabled() const;
    std::optional<std::string> UserId() const;

protected:
    void OnReset() override;

private:
    void ThrowIfPlanned(const char* call) const;

    mutable std::mutex _mutex;
    std::optional<bool> _collectionEnabled;
    std::optional<std::string> _userId;
};

// Makes the two stand-ins known to the StandInRegistry; the boot calls it once.
void RegisterFirebaseAppStandIn();

}  // namespace Platform::Sdk

PQ_ENUM_NAMES(Platform::Sdk::DependencyStatus, {"Available", 0}, {"UnavailableDisabled", 1},
              {"UnavailableInvalid", 2}, {"UnavailableMissing", 3}, {"UnavailablePermission", 4},
              {"UnavailableUpdaterequired", 5}, {"UnavailableUpdating", 6}, {"UnavailableOther", 7});
