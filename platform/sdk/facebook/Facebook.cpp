/*
 * Stands in for the app-events client: client calls are recorded, and the flags they leave behind
 * can be read back. Init hands two continuations to Answer; both call back, but only the
 * succeeding one marks the client initialized. The flags and the app id share one mutex, held just
 * for the read or write itself.
 */
#include "platform/sdk/facebook/Facebook.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "platform/sdk/kit/SimulationFile.h"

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
            // The flag is set, and its lock released, before the callback runs, so a callback that
            // asks IsInitialized sees true and does not block on the mutex.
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

std::string Facebook::AppId() const {
    std::lock_guard lock(_mutex);
    return _appId;
}

void Facebook::SetAppId(std::string appId) {
    std::lock_guard lock(_mutex);
    _appId = std::move(appId);
}

bool Facebook::LoadSettings(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / kSettingsFile).string();
    if (!SimulationFile::Exists(path)) return true;
    std::string text, error;
    if (SimulationFile::ReadText(path, text, error)) {
        // With exceptions turned off, malformed text comes back as a discarded value, which the
        // next test turns into an error.
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            error = path + ": the settings are not a JSON object";
        } else {
            // Nothing is stored until the whole object has passed: {"appId": "a", "x": 1} leaves
            // the app id as it was. With several bad members the last one names the error.
            for (const auto& [key, value] : doc.items())
                if (key != "appId") error = path + ": \"" + key + "\" is not a known member";
                else if (!value.is_string()) error = path + ": appId must be a string";
            if (error.empty()) {
                if (doc.contains("appId")) SetAppId(doc["appId"].get<std::string>());
                return true;
            }
        }
    }
    Engine::Log::Error(std::string(kClientName) + " stand-in: " + error + "; keeping the app id");
    return false;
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
    // An app id read from the settings file goes too, until LoadSettings or SetAppId runs again.
    _appId.clear();
}

void RegisterFacebookStandIn() {
    Facebook::Instance();
}

}  // namespace Platform::Sdk
