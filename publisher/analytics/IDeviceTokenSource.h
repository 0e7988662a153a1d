#pragma once
// The local-notification module's push token, as the attribution service reads it for uninstall
// tracking. The notification module sits above this one, so it fills the seam at its registration
// (DeviceTokenSource::Set); until then, or in a build without it, Get() answers null. Main thread.
#include <functional>
#include <memory>
#include <string>

namespace OrvendellGames::QuintrelModule {

class IDeviceTokenSource {
public:
    virtual ~IDeviceTokenSource() = default;
    // Once, after the notification module's successful start; never when it fails.
    virtual void WhenInitialized(std::function<void()> callback) = 0;
    // The push token; empty when there is none.
    virtual std::string DeviceToken() const = 0;
};

class DeviceTokenSource {
public:
    DeviceTokenSource() = delete;
    // Replaces an earlier source; null clears it.
    static void Set(std::shared_ptr<IDeviceTokenSource> source);
    // Null when no module has filled the seam.
    static std::shared_ptr<IDeviceTokenSource> Get();
};

}  // namespace OrvendellGames::QuintrelModule
