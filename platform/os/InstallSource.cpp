/*
 * Answers install-source lookups from one mutex-guarded record, together with the API level and
 * installer name that DeviceInfo holds. A lookup copies the record under the lock, runs its
 * checks, and then either throws InstallSourceError or builds its answer. The setters, Reset and
 * the simulation loader write that same record. The loader validates the whole text before it
 * writes a value, so a rejected text leaves the state as it was.
 */
#include "platform/os/InstallSource.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/os/DeviceInfo.h"
#include "platform/sdk/kit/StandInRegistry.h"

namespace Platform::Os {
namespace {

constexpr std::array<std::pair<PackageSource, std::string_view>, 5> kSourceNames{{
    {PackageSource::PackageSourceUnspecified, "PackageSourceUnspecified"},
    {PackageSource::PackageSourceOther, "PackageSourceOther"},
    {PackageSource::PackageSourceStore, "PackageSourceStore"},
    {PackageSource::PackageSourceLocalFile, "PackageSourceLocalFile"},
    {PackageSource::PackageSourceDownloadedFile, "PackageSourceDownloadedFile"},
}};

struct Record {
    std::string Initiating = DeviceInfo::kDefaultInstaller;
    std::string Originating;
    PackageSource Source = PackageSource::PackageSourceStore;
    // Presence counts, not content: an empty string still makes the lookups throw, with an empty
    // message. A simulation file can set this but not clear it.
    std::optional<std::string> Failure;
};

struct State {
    std::mutex Mutex;
    Record Values;
};

State& TheState() {
    static State state;
    return state;
}

// Returns a copy, so the lock is already released when the caller checks or throws, and a setter
// on another thread cannot change the strings being read.
Record Snapshot() {
    std::lock_guard lock(TheState().Mutex);
    return TheState().Values;
}

// What the platform refuses before it looks at the record.
void CheckLookup(const std::string& packageName, const Record& record, const char* method) {
    // The order decides which message wins: platform, then the set failure, then the name. With a
    // failure set, an unknown package gives the failure's text and not NameNotFoundException.
    if (Engine::Application::platform != Engine::RuntimePlatform::Android)
        throw InstallSourceError(std::string(method) + " needs the Android package manager");
    if (record.Failure) throw InstallSourceError(*record.Failure);
    if (packageName != Engine::Application::identifier)
        throw InstallSourceError("NameNotFoundException: " + packageName);
}

// The loader refuses a key that is not listed here. A new member also needs its own case in the
// type check if it is not a string.
constexpr const char* kMembers[] = {"apiLevel", "installingPackageName", "initiatingPackageName",
                                    "originatingPackageName", "packageSource", "failure"};

}  // namespace

std::string_view ToString(PackageSource source) {
    for (const auto& [value, name] : kSourceNames)
        if (value == source) return name;
    return "PackageSourceUnspecified";
}

// The match is exact, including case. A miss gives nullopt instead of PackageSourceUnspecified, so
// the loader can tell a misspelled name from that valid one.
std::optional<PackageSource> ParsePackageSource(std::string_view name) {
    for (const auto& [value, text] : kSourceNames)
        if (text == name) return value;
    return std::nullopt;
}

int InstallSource::ApiLevel() { return DeviceInfo::ApiLevel(); }

std::string InstallSource::PackageName() { return Engine::Application::identifier; }

InstallSourceInfo InstallSource::GetInstallSourceInfo(const std::string& packageName) {
    const Record record = Snapshot();
    // Tested ahead of CheckLookup: at level 29 the call ends here whatever the package name or set
    // failure, at level 30 it goes on.
    if (ApiLevel() < kInstallSourceInfoApiLevel)
        throw InstallSourceError("NoSuchMethodError: getInstallSourceInfo needs API level " +
                                 std::to_string(kInstallSourceInfoApiLevel) + ", the device has " +
                                 std::to_string(ApiLevel()));
    CheckLookup(packageName, record, "getInstallSourceInfo");
    return {record.Initiating, DeviceInfo::InstallerPackageName(), record.Originating, record.Source};
}

std::string InstallSource::GetInstallerPackageName(const std::string& packageName) {
    CheckLookup(packageName, Snapshot(), "getInstallerPackageName");
    return DeviceInfo::InstallerPackageName();
}

void InstallSource::SetInitiatingPackageName(std::string name) {
    std::lock_guard lock(TheState().Mutex);
    TheState().Values.Initiating = std::move(name);
}

void InstallSource::SetOriginatingPackageName(std::string name) {
    std::lock_guard lock(TheState().Mutex);
    TheState().Values.Originating = std::move(name);
}

void InstallSource::SetPackageSource(PackageSource source) {
    std::lock_guard lock(TheState().Mutex);
    TheState().Values.Source = source;
}

void InstallSource::SetFailure(std::optional<std::string> message) {
    std::lock_guard lock(TheState().Mutex);
    TheState().Values.Failure = std::move(message);
}

// Restores this record only; the API level and the installing package name stay as they are in
// DeviceInfo.
void InstallSource::Reset() {
    std::lock_guard lock(TheState().Mutex);
    TheState().Values = Record{};
}

bool InstallSource::LoadSimulationText(const std::string& text, std::string& error) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (std::find(std::begin(kMembers), std::end(kMembers), key) == std::end(kMembers)) {
            error = "unknown member \"" + key + "\"";
            return false;
        }
        const bool wantsInteger = key == "apiLevel";
        // A number written as 29.0 parses as floating point and is refused, and so is null, so a
        // member is left out by omitting its key.
        if (wantsInteger ? !value.is_number_integer() : !value.is_string()) {
            error = "\"" + key + "\" must be " + (wantsInteger ? "an integer" : "a string");
            return false;
        }
    }
    std::optional<int> apiLevel;
    if (doc.contains("apiLevel")) {
        // Read as 64 bits so the range test sees the value before it is narrowed: 4294967325 would
        // wrap to 29 in an int, but is refused here.
        const int64_t level = doc["apiLevel"].get<int64_t>();
        if (level < 1 || level > 1000) {
            error = "\"apiLevel\" must be between 1 and 1000";
            return false;
        }
        apiLevel = static_cast<int>(level);
    }
    std::optional<PackageSource> source;
    if (doc.contains("packageSource")) {
        source = ParsePackageSource(doc["packageSource"].get<std::string>());
        if (!source) {
            error = "unknown \"packageSource\" " + doc["packageSource"].dump();
            return false;
        }
    }
    // Checked in full; applied only now.
    if (apiLevel) DeviceInfo::SetApiLevel(*apiLevel);
    // The document is const, and operator[] on a const object needs an existing key, hence
    // contains() before each read. An absent member keeps its current value, not the default.
    if (doc.contains("installingPackageName"))
        DeviceInfo::SetInstallerPackageName(doc["installingPackageName"].get<std::string>());
    std::lock_guard lock(TheState().Mutex);
    Record& record = TheState().Values;
    if (doc.contains("initiatingPackageName")) record.Initiating = doc["initiatingPackageName"].get<std::string>();
    if (doc.contains("originatingPackageName")) record.Originating = doc["originatingPackageName"].get<std::string>();
    if (source) record.Source = *source;
    if (doc.contains("failure")) record.Failure = doc["failure"].get<std::string>();
    return true;
}

bool InstallSource::LoadSimulation(const std::string& folder) {
    const std::filesystem::path path = std::filesystem::path(folder) / (std::string(kClientName) + ".json");
    std::error_code ec;
    // A missing file counts as success. So does a path that cannot be queried, since this overload
    // returns false on an error.
    if (!std::filesystem::exists(path, ec)) return true;
    std::string error;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    constexpr std::uintmax_t kMaxBytes = 1 << 16;
    // Exactly 65536 bytes is still accepted. A failed file_size returns the largest uintmax_t and
    // sets ec, so it ends in this branch too.
    if (!in || std::filesystem::file_size(path, ec) > kMaxBytes || ec) {
        error = "cannot read the file or it is larger than " + std::to_string(kMaxBytes) + " bytes";
    } else {
        text << in.rdbuf();
        // The result is judged by the error text below, so each failing path in LoadSimulationText
        // must fill it.
        LoadSimulationText(text.str(), error);
    }
    if (error.empty()) return true;
    Engine::Log::Error(std::string(kClientName) + " stand-in: " + path.string() + ": " + error +
                       "; keeping the current record");
    return false;
}

void InstallSource::Register() {
    // The static initializer runs once, so repeated calls add a single registry entry.
    static const bool joined = [] {
        Sdk::StandInRegistry::Add({kClientName, &InstallSource::Reset, &InstallSource::LoadSimulation, {}});
        return true;
    }();
    (void)joined;
}

}  // namespace Platform::Os
