/*
 * Keeps two process-wide settings that may be read and set from different threads: the installer
 * name under a mutex and handed out as a copy, the API level as an atomic.
 */
#include "platform/os/DeviceInfo.h"

#include <atomic>
#include <mutex>

namespace Platform::Os {
namespace {

struct State {
    std::mutex Mutex;
    std::string Installer = DeviceInfo::kDefaultInstaller;
    std::atomic<int> ApiLevel{DeviceInfo::kDefaultApiLevel};
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

std::string DeviceInfo::InstallerPackageName() {
    std::lock_guard lock(TheState().Mutex);
    return TheState().Installer;
}

int DeviceInfo::ApiLevel() { return TheState().ApiLevel.load(); }

void DeviceInfo::SetInstallerPackageName(std::string name) {
    std::lock_guard lock(TheState().Mutex);
    TheState().Installer = std::move(name);
}

void DeviceInfo::SetApiLevel(int level) { TheState().ApiLevel = level; }

// Uses the setters, so the lock is taken inside and must not be held here.
void DeviceInfo::Reset() {
    SetInstallerPackageName(kDefaultInstaller);
    SetApiLevel(kDefaultApiLevel);
}

}  // namespace Platform::Os
