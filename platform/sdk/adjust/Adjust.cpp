#include "platform/sdk/adjust/Adjust.h"

#include <utility>

#include "engine/core/Log.h"

namespace Platform::Sdk {

Adjust& Adjust::Instance() {
    static Adjust instance;
    return instance;
}

Adjust::Adjust() : StandIn(kClientName) {}

void Adjust::GetAdid(std::function<void(const std::string& adid)> callback) {
    Record("GetAdid");
    Answer(
        "GetAdid", {},
        [this, callback](const nlohmann::json& data) {
            std::string adid = Adid();
            if (auto it = data.find("adid"); it != data.end()) {
                if (it->is_string()) {
                    adid = it->get<std::string>();
                } else {
                    Engine::Log::Write(Engine::LogType::Error, kClientName,
                                       "bad GetAdid data: \"adid\" is not a text");
                    adid.clear();
                }
            }
            if (callback) callback(adid);
        },
        [callback](const Failure&) {
            if (callback) callback(std::string());
        });
}

void Adjust::SetAdid(std::string adid) {
    std::lock_guard lock(_mutex);
    _adid = std::move(adid);
}

std::string Adjust::Adid() const {
    std::lock_guard lock(_mutex);
    return _adid;
}

void Adjust::OnReset() {
    SetAdid(kDefaultAdid);
}

void RegisterAdjustStandIn() {
    Adjust::Instance();
}

}  // namespace Platform::Sdk
