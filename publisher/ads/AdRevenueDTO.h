#pragma once
// One paid impression: its revenue in US dollars and its eCPM in US cents per thousand
// impressions, kept consistent with each other.
#include <memory>

namespace OrvendellGames::ZelvarModule {

class AdRevenueDTO {
public:
    using Ptr = std::shared_ptr<AdRevenueDTO>;

    double Revenue() const { return _revenue; }
    void Revenue(double value) {
        _revenue = value;
        _ecpm = value * 1000 * 100;
    }
    double Ecpm() const { return _ecpm; }
    void Ecpm(double value) {
        _ecpm = value;
        _revenue = value / 100000;
    }
    // US dollars per thousand impressions.
    double EcpmInDollar() const { return _ecpm / 100; }

private:
    double _revenue = 0;
    double _ecpm = 0;
};

}  // namespace OrvendellGames::ZelvarModule
