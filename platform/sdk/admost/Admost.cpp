#include "platform/sdk/admost/Admost.h"

#include <utility>

#include "engine/core/Log.h"

namespace Platform::Sdk {

Admost& Admost::Instance() {
    static Admost instance;
    return instance;
}

Admost::Admost() : StandIn(kClientName) {}

void Admost::Initialize(const std::string& appId, std::function<void(bool initialized)> done) {
    Record("Initialize", {{"appId", appId}});
    Answer(
        "Initialize", {},
        [this, done](const nlohmann::json& data) {
            RemoteValueMap extra;
            std::string error;
            bool ok = RemoteValues::FromAnswerData(data, extra, error);
            if (!ok) Engine::Log::Write(Engine::LogType::Error, kClientName, "bad Initialize data: " + error);
            {
                std::lock_guard lock(_mutex);
                for (auto& [key, value] : extra) _values[key] = value;
                _initialized = ok;
            }
            if (done) done(ok);
        },
        [done](const Failure&) {
            if (done) done(false);
        });
}

bool Admost::Initialized() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

std::optional<std::string> Admost::Text(const std::string& key) const {
    std::lock_guard lock(_mutex);
    if (auto it = _values.find(key); it != _values.end()) return it->second;
    return std::nullopt;
}

int64_t Admost::GetRemoteConfigLong(const std::string& key, int64_t fallback) const {
    auto text = Text(key);
    return text ? RemoteValues::ToLong(*text).value_or(fallback) : fallback;
}

bool Admost::GetRemoteConfigBool(const std::string& key, bool fallback) const {
    auto text = Text(key);
    return text ? RemoteValues::ToBool(*text).value_or(fallback) : fallback;
}

double Admost::GetRemoteConfigDouble(const std::string& key, double fallback) const {
    auto text = Text(key);
    return text ? RemoteValues::ToDouble(*text).value_or(fallback) : fallback;
}

std::string Admost::GetRemoteConfigString(const std::string& key, const std::string& fallback) const {
    return Text(key).value_or(fallback);
}

void Admost::SetRemoteValues(RemoteValueMap values) {
    std::lock_guard lock(_mutex);
    _values = std::move(values);
}

bool Admost::LoadRemoteValues(const std::string& folder) {
    auto values = RemoteValues::LoadFolderFor(kClientName, folder);
    if (!values) return false;
    if (!values->empty()) SetRemoteValues(std::move(*values));
    return true;
}

void Admost::OnReset() {
    std::lock_guard lock(_mutex);
    _values.clear();
    _initialized = false;
}

void RegisterAdmostStandIn() { Admost::Instance(); }

}  // namespace Platform::Sdk
