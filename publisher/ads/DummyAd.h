#pragma once
// What the simulated ads share: their switches read from the service's settings at each use, the
// load wait (a negative delay counts as 0; the wait ends without an outcome when the routine host
// is destroyed or the ad is gone, and only the latest wait of an ad counts), the load outcome,
// and the never-set records. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "publisher/ads/DummyMediationServiceConfig.h"
#include "publisher/ads/IAd.h"
#include "publisher/framework/ILog.h"

namespace OrvendellGames::ZelvarModule {

class DummyLoadWait {
public:
    // The outcome and delay of one format, read from the settings.
    struct Switches {
        bool DummyMediationServiceConfig::*LoadSuccessfully;
        bool DummyMediationServiceConfig::*ShowSuccessfully;
        int32_t DummyMediationServiceConfig::*LoadDelay;
    };

    explicit DummyLoadWait(Switches switches) : _switches(switches) {}
    virtual ~DummyLoadWait() = default;

protected:
    static const DummyMediationServiceConfig& Settings();
    static Utilities::ILog& Log();
    static bool Offline();
    bool LoadSucceeds() const { return Settings().*_switches.LoadSuccessfully; }
    bool ShowSucceeds() const { return Settings().*_switches.ShowSuccessfully; }
    // The configured delay, a negative one as 0.
    double LoadDelaySeconds() const;
    // Calls then after the load delay, unless a later wait was started, the owner is gone or the
    // routine host was destroyed.
    void WaitThen(std::weak_ptr<const void> owner, std::function<void()> then);

private:
    Switches _switches;
    uint64_t _wait = 0;
};

template <class TAd>
class DummyAd : public TAd, public DummyLoadWait, public std::enable_shared_from_this<DummyAd<TAd>> {
public:
    struct LoadTexts {
        const char* Loaded;
        const char* LoadFailed;
    };

    bool Enabled() const override { return true; }
    bool IsLoaded() const override { return _isLoaded; }
    bool IsLoading() const override { return _isLoading; }
    bool IsShowing() const override { return _isShowing; }
    AdDTO::Ptr Data() const override { return nullptr; }
    AdRevenueDTO::Ptr RevenueData() const override { return nullptr; }
    AdErrorDTO::Ptr ErrorData() const override { return nullptr; }
    void Initialize() override {}

protected:
    DummyAd(Switches switches, LoadTexts texts) : DummyLoadWait(switches), _loadTexts(texts) {}

    // The outcome after the load delay.
    void WaitForOutcome() {
        std::weak_ptr<DummyAd> weak = this->weak_from_this();
        WaitThen(weak, [weak] {
            if (auto self = weak.lock()) self->FinishLoad();
        });
    }

    bool _isLoaded = false;
    bool _isLoading = false;
    bool _isShowing = false;

private:
    void FinishLoad() {
        _isLoading = false;
        if (LoadSucceeds()) {
            Log().Info(_loadTexts.Loaded);
            _isLoaded = true;
            this->Loaded.Raise();
            this->LoadedStatusChanged.Raise();
        } else {
            Log().Error(_loadTexts.LoadFailed);
            _isLoaded = false;
            this->FailedToLoad.Raise();
        }
    }

    LoadTexts _loadTexts;
};

}  // namespace OrvendellGames::ZelvarModule
