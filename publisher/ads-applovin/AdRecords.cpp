/*
 * Builds the records and custom data that full-screen ads pass on. A record lives through two
 * steps: StartLoad creates it with the requested unit and the start time, and FillLoaded later
 * completes the same object, replacing unit and format with what the client reports.
 */
#include "publisher/ads-applovin/AdRecords.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "publisher/framework/DateTimeUtility.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

ExtraParameterList AdRecords::DeviceParameters() {
    return {{"app_version", Engine::Application::version},
            {"device_model", Engine::SystemInfo::deviceModel},
            {"os_version", Engine::SystemInfo::operatingSystem}};
}

std::string AdRecords::CustomData(const ExtraParameterList& parameters) {
    // An ordered object keeps the entries' order; the library escapes every string.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    // A key that occurs twice keeps its first place but takes the last value.
    for (const auto& [key, value] : parameters) data[key] = value;
    // The indent of -1 gives the compact form. With the replace handler, invalid UTF-8 becomes
    // U+FFFD, where the default handler would throw.
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AdDTO::Ptr AdRecords::StartLoad(const std::string& adUnitId, const char* format) {
    auto data = std::make_shared<AdDTO>();
    data->Id = adUnitId;
    data->Format = format;
    data->StartLoadingTime = Tinkwell::Utilities::DateTimeUtility::UtcNow();
    data->MediationSource = "AppLovin";
    return data;
}

void AdRecords::FillLoaded(AdDTO& data, const Platform::Sdk::MaxAdInfo& info, bool networkPlacement) {
    data.EndLoadingTime = Tinkwell::Utilities::DateTimeUtility::UtcNow();
    data.Id = info.AdUnitIdentifier;
    data.Tag = info.Placement;
    data.Format = info.AdFormat;
    data.Source = info.NetworkName;
    data.Country = Platform::Sdk::Applovin::Instance().GetSdkConfiguration().CountryCode;
    data.CreativeId = info.CreativeIdentifier;
    if (networkPlacement) data.NetworkPlacement = info.NetworkPlacement;
    // The waterfall details can be absent; the latency then keeps the value it had.
    if (info.WaterfallInfo) data.WaterfallLatency = info.WaterfallInfo->LatencyMillis;
    data.SetEcpm(info.Revenue);
}

Engine::DateTime AdRecords::LocalNow() {
    Engine::World* world = Engine::World::Current();
    // With no current world there is no clock to ask, and the caller gets a default-constructed
    // date.
    return world ? world->GetClock().Now() : Engine::DateTime{};
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
