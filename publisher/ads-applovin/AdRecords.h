#pragma once
// What the adapter's full-screen ads share of their records and their custom data.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "platform/sdk/applovin/Applovin.h"
#include "publisher/ads/AdDTO.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

using ExtraParameterList = std::vector<std::pair<std::string, std::string>>;

struct AdRecords {
    AdRecords() = delete;

    // "app_version", "device_model", "os_version", as the engine reports them now.
    static ExtraParameterList DeviceParameters();
    // A JSON object of the entries in order, string values, no white space between tokens.
    static std::string CustomData(const ExtraParameterList& parameters);
    // The record of a load that starts now.
    static AdDTO::Ptr StartLoad(const std::string& adUnitId, const char* format);
    // Fills the record from the loaded ad (the network placement only when asked).
    static void FillLoaded(AdDTO& data, const Platform::Sdk::MaxAdInfo& info, bool networkPlacement);
    // The device's local date and time (not the network-corrected clock).
    static Engine::DateTime LocalNow();
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
