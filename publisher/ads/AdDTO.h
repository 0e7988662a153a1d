#pragma once
// The record of one ad from the moment its load starts. The adapter that made it fills it; everyone
// else only reads it, and holds it by shared pointer as long as they like.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"

namespace OrvendellGames::ZelvarModule {

class AdDTO {
public:
    using Ptr = std::shared_ptr<AdDTO>;

    // A fresh GUID and the four times read one after the other from the network-corrected clock.
    AdDTO();

    std::string UID;
    std::string Id;      // ad unit identifier
    std::string Format;  // as the mediation names it ("INTER", "REWARDED", ...)
    std::string Tag;     // placement tag
    std::string MediationSource;
    std::string Source;  // winning network
    std::string CreativeId;
    std::string Country;
    Engine::DateTime StartLoadingTime;
    Engine::DateTime EndLoadingTime;
    Engine::DateTime StartDisplayingTime;
    Engine::DateTime EndDisplayingTime;
    int64_t WaterfallLatency = 0;  // milliseconds
    std::string NetworkPlacement;
    std::string RawData;

    // US cents per thousand impressions.
    double Ecpm() const { return _ecpm; }
    void Ecpm(double value) { _ecpm = value; }
    // From an estimated revenue in US dollars per impression.
    void SetEcpm(double revenue) { _ecpm = revenue * 100000; }

    double LoadingDuration() const { return (EndLoadingTime - StartLoadingTime).TotalSeconds(); }
    double DisplayDuration() const { return (EndDisplayingTime - StartDisplayingTime).TotalSeconds(); }

private:
    double _ecpm = 0;
};

}  // namespace OrvendellGames::ZelvarModule
