/*
 * Keeps the process-wide device token source in one function-local static that Set overwrites, Get
 * copies out and a reset callback empties.
 */
#include "publisher/analytics/IDeviceTokenSource.h"

#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::QuintrelModule {

namespace {
std::shared_ptr<IDeviceTokenSource>& Slot() {
    static std::shared_ptr<IDeviceTokenSource> source;
    // Runs once, on the first Slot() call; source is static, so the lambda needs no capture.
    static const bool registered = (Tinkwell::ResetRegistry::Add([] { source.reset(); }), true);
    (void)registered;
    return source;
}
}  // namespace

void DeviceTokenSource::Set(std::shared_ptr<IDeviceTokenSource> source) { Slot() = std::move(source); }

std::shared_ptr<IDeviceTokenSource> DeviceTokenSource::Get() { return Slot(); }

}  // namespace OrvendellGames::QuintrelModule
