#include "platform/os/OsStandIns.h"

#include "platform/os/AdvertisingId.h"
#include "platform/os/DeviceInfo.h"
#include "platform/os/Haptics.h"
#include "platform/os/InstallSource.h"
#include "platform/os/LocalNotifications.h"
#include "platform/os/ReviewManager.h"
#include "platform/os/UrlOpener.h"
#include "platform/sdk/kit/StandInRegistry.h"

namespace Platform::Os {

void RegisterStandIns() {
    // The kit's stand-ins join the registry when they are made.
    LocalNotifications::Instance();
    ReviewManager::Instance();
    AdvertisingId::Instance();
    InstallSource::Register();
    // Plain statics join once; they have no simulation file.
    static const bool joined = [] {
        Sdk::StandInRegistry::Add({"Haptics", &Haptics::Reset, {}, {}});
        Sdk::StandInRegistry::Add({"UrlOpener", &UrlOpener::Reset, {}, {}});
        Sdk::StandInRegistry::Add({"DeviceInfo", &DeviceInfo::Reset, {}, {}});
        return true;
    }();
    (void)joined;
}

}  // namespace Platform::Os
