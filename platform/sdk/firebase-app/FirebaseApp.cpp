/*
 * Answers the dependency check through a task, while the crash reporter's setters finish or throw
 * inside the call. A call that has a plan is recorded before that plan is consulted, so a refused
 * call still shows in the record. Each client guards its own fields with its own mutex, and
 * OnReset returns them to unset.
 */
#include "platform/sdk/firebase-app/FirebaseApp.h"

#include <utility>

namespace Platform::Sdk {

FirebaseApp& FirebaseApp::Instance() {
    static FirebaseApp instance;
    return instance;
}

FirebaseApp::FirebaseApp() : StandIn(kClientName) {}

Engine::Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    Record("CheckAndFixDependencies");
    Engine::TaskCompletionSource<DependencyStatus> done;
    Answer(
        "CheckAndFixDependencies", {},
        [done](const nlohmann::json& data) mutable {
            DependencyStatus status = DependencyStatus::Available;
            // No "status" member leaves Available. {"status": "UnavailableMissing"} still
            // completes the task normally with that value; only a non-string or an unknown name
            // faults it.
            if (auto it = data.find("status"); it != data.end()) {
                if (!it->is_string() || !Engine::EnumTryParse(it->get<std::string>(), status)) {
                    done.TrySetException(std::make_exception_ptr(FirebaseAppException(
                        "bad CheckAndFixDependencies data: unknown status " + it->dump())));
                    return;
                }
            }
            done.TrySetResult(status);
        },
        [done](const Failure& f) mutable {
            done.TrySetException(
                std::make_exception_ptr(FirebaseAppException(f.Message.empty() ? f.Error : f.Message)));
        });
    return done.GetTask();
}

std::shared_ptr<FirebaseAppInstance> FirebaseApp::DefaultInstance() {
    Record("DefaultInstance");
    std::lock_guard lock(_mutex);
    // Created under the lock, so two threads making the first call get one object. After OnReset
    // the next call builds a new one, while earlier holders keep theirs alive through the
    // shared_ptr.
    if (!_default) _default = std::make_shared<FirebaseAppInstance>(FirebaseAppInstance{kDefaultAppName});
    return _default;
}

void FirebaseApp::OnReset() {
    std::lock_guard lock(_mutex);
    _default.reset();
}

FirebaseCrashlytics& FirebaseCrashlytics::Instance() {
    static FirebaseCrashlytics instance;
    return instance;
}

FirebaseCrashlytics::FirebaseCrashlytics() : StandIn(kClientName) {}

void FirebaseCrashlytics::ThrowIfPlanned(const char* call) const {
    AnswerPlan plan = AnswerFor(call);
    // The text is the plan's message, else its error, else the call's name, as in "SetUserId
    // failed".
    if (plan.Mode == AnswerMode::Fail)
        throw FirebaseAppException(plan.Message.empty()
                                       ? (plan.Error.empty() ? std::string(call) + " failed" : plan.Error)
                                       : plan.Message);
}

void FirebaseCrashlytics::SetCrashlyticsCollectionEnabled(bool enabled) {
    Record("SetCrashlyticsCollectionEnabled", {{"enabled", enabled ? "true" : "false"}});
    // Throws before the field is touched, so a refused call leaves the earlier value in place.
    ThrowIfPlanned("SetCrashlyticsCollectionEnabled");
    std::lock_guard lock(_mutex);
    _collectionEnabled = enabled;
}

void FirebaseCrashlytics::SetUserId(const std::string& userId) {
    Record("SetUserId", {{"userId", userId}});
    ThrowIfPlanned("SetUserId");
    std::lock_guard lock(_mutex);
    _userId = userId;
}

std::optional<bool> FirebaseCrashlytics::CollectionEnabled() const {
    std::lock_guard lock(_mutex);
    return _collectionEnabled;
}

std::optional<std::string> FirebaseCrashlytics::UserId() const {
    std::lock_guard lock(_mutex);
    return _userId;
}

void FirebaseCrashlytics::OnReset() {
    std::lock_guard lock(_mutex);
    _collectionEnabled.reset();
    _userId.reset();
}

void RegisterFirebaseAppStandIn() {
    // The first use of each Instance() constructs that client; later calls find it already built.
    FirebaseApp::Instance();
    FirebaseCrashlytics::Instance();
}

}  // namespace Platform::Sdk
