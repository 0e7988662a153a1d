#pragma once
// The Android package manager's install-source lookups for an installed package: on API level 30
// and above its install-source record (initiating, installing and originating package names and
// the package source), on every level the older installer-package lookup. The API level and the
// installer package are the device's (DeviceInfo); the other fields are kept here. An empty name
// means the system gave none.
//
// The lookups throw InstallSourceError as the platform does: the record below API level 30 (the
// method does not exist there), either lookup for a package that is not installed (only the app's
// own package, Engine::Application::identifier, is), on a platform other than Android, and while
// the control side has set a failure.
//
// Simulation file "InstallSource.json" (every member optional; anything else is an error):
//   {"apiLevel": 29, "installingPackageName": "com.android.vending",
//    "initiatingPackageName": "com.android.vending", "originatingPackageName": "",
//    "packageSource": "PackageSourceStore", "failure": "<message the lookups throw with>"}
// Thread-safe.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform::Os {

// The package installer's source codes.
enum class PackageSource : int32_t {
    PackageSourceUnspecified = 0,
    PackageSourceOther = 1,
    PackageSourceStore = 2,
    PackageSourceLocalFile = 3,
    PackageSourceDownloadedFile = 4,
};

std::string_view ToString(PackageSource source);
std::optional<PackageSource> ParsePackageSource(std::string_view name);

struct InstallSourceInfo {
    std::string InitiatingPackageName;
    std::string InstallingPackageName;
    std::string OriginatingPackageName;
    PackageSource Source = PackageSource::PackageSourceUnspecified;
    friend bool operator==(const InstallSourceInfo&, const InstallSourceInfo&) = default;
};

class InstallSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InstallSource {
public:
    static constexpr const char* kClientName = "InstallSource";
    static constexpr int kInstallSourceInfoApiLevel = 30;

    InstallSource() = delete;

    static int ApiLevel();
    // The app's own package name, as the activity reports it.
    static std::string PackageName();
    // API level 30 and above.
    static InstallSourceInfo GetInstallSourceInfo(const std::string& packageName);
    static std::string GetInstallerPackageName(const std::string& packageName);

    // Control side. The installing package name and the API level go to DeviceInfo.
    static void SetInitiatingPackageName(std::string name);
    static void SetOriginatingPackageName(std::string name);
    static void SetPackageSource(PackageSource source);
    // Every lookup throws with the message until cleared (nullopt).
    static void SetFailure(std::optional<std::string> message);
    // Back to a store install: initiating package the installer, no originating package, source Store,
    // no failure.
    static void Reset();
    // Loads "<folder>/InstallSource.json" when it exists; a bad file is logged, changes nothing and
    // returns false.
    static bool LoadSimulation(const std::string& folder);
    static bool LoadSimulationText(const std::string& text, std::string& error);
    // Makes the stand-in known to the StandInRegistry (reset and simulation file).
    static void Register();
};

}  // namespace Platform::Os
