#pragma once
// What the device says about the app's install: the installer package and the Android API level.
// Defaults describe a store install on Android 14: installer "com.android.vending" (the Play
// Store; an empty name means side-loaded or unknown) and API level 34.
#include <string>

namespace Platform::Os {

class DeviceInfo {
public:
    static constexpr const char* kDefaultInstaller = "com.android.vending";
    static constexpr int kDefaultApiLevel = 34;

    static std::string InstallerPackageName();
    static int ApiLevel();

    // Control side.
    static void SetInstallerPackageName(std::string name);
    static void SetApiLevel(int level);
    static void Reset();
};

}  // namespace Platform::Os
