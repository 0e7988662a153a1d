#include "platform/sdk/facebook/Facebook.h"

#include <utility>

namespace Platform::Sdk {

Facebook& Facebook::Instance() {
    static Facebook instance;
    return instance;
}

Facebook::Facebook() : StandIn(kClientName) {}

bool Facebook::IsInitialized() {
    Record("IsInitialized");
    std::lock_guard lock(_mutex);
    return _initialized;
}

void Facebook::Init(std::function<void()> onInitComplete) {
    Record("Init");
    Answer(
        "Init",
        [this, onInitComplete] {
            SetInitialized(true);
            if (onInitComplete) onInitComplete();
        },
        [onInitComplete](const Failure&) {
            if (onInitComplete) onInitComplete();
        });
}

void Facebook::ActivateApp() {
    Record("ActivateApp");
    std::lock_guard lock(_mutex);
    _activated = true;
}

void Facebook::SetAdvertiserTrackingEnabled(bool enabled) {
    Record("SetAdvertiserTrackingEnabled", {{"enabled", enabled ? "true" : "false"}});
    std::lock_guard lock(_mutex);
    _advertiserTracking = enabled;
}

void Facebook::SetInitialized(bool initialized) {
    std::lock_guard lock(_mutex);
    _initialized = initialized;
}

bool Facebook::Activated() const {
    std::lock_guard lock(_mutex);
    return _activated;
}

std::optional<bool> Facebook::AdvertiserTrackingEnabled() const {
    std::lock_guard lock(_mutex);
    return _advertiserTracking;
}

void Facebook::OnReset() {
    std::lock_guard lock(_mutex);
    _initialized = false;
    _activated = false;
    _advertiserTracking.reset();
}

void RegisterFacebookStandIn() {
    Facebook::Instance();
}

}  // namespace Platform::Sdk
