#pragma once
// The full-screen object the ads module talks to: it forwards every operation to the ad chosen at
// construction (the multi-unit ad or the single default unit), re-raises that ad's events as its
// own (Shown with its own record) and holds its loads back while the banner strategy asks it to.
// The hold covers the ads module's loads only, not those the multi-unit ad starts by itself.
// Made by make_shared; main thread.
#include <memory>
#include <optional>
#include <string>

#include "publisher/ads-applovin/AdRelay.h"
#include "publisher/ads-applovin/IApplovinAd.h"
#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

// The log texts of one format, after its tag; {0} is the current ad's text form.
struct BusinessFormat {
    const char* Tag;
    const char* InitializeLine;
    const char* LoadHeldLine;  // none: no line
    const char* LoadLine;
    const char* ShowLine;
    const char* BlockLine;
    const char* UnblockLine;
    const char* PendingLine;
    bool LogsLoadEvents;  // "OnFailedToLoad" and "OnLoaded" before they are re-raised
};

class BusinessFullScreenAd : public IAdFullScreen,
                             public IApplovinAd,
                             public std::enable_shared_from_this<BusinessFullScreenAd> {
public:
    bool Enabled() const override { return _current && _current->Enabled(); }
    bool IsLoaded() const override { return _current && _current->IsLoaded(); }
    bool IsLoading() const override { return _current && _current->IsLoading(); }
    bool IsShowing() const override { return _current && _current->IsShowing(); }
    AdDTO::Ptr Data() const override { return _current ? _current->Data() : nullptr; }
    AdRevenueDTO::Ptr RevenueData() const override { return _current ? _current->RevenueData() : nullptr; }
    AdErrorDTO::Ptr ErrorData() const override { return _current ? _current->ErrorData() : nullptr; }

    void Initialize() override;
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;
    void BlockLoad() override;
    void UnblockLoad() override;

    const std::shared_ptr<IAdFullScreen>& Current() const { return _current; }

protected:
    explicit BusinessFullScreenAd(const BusinessFormat& format) : _format(format) {}
    // Chooses the served ad; once, right after construction (the handlers need the owner).
    void Serve(std::shared_ptr<IAdFullScreen> current);
    virtual std::string CurrentText() const { return {}; }

private:
    void Say(const char* line) const;

    const BusinessFormat& _format;
    LoadHold _hold;
    std::shared_ptr<IAdFullScreen> _current;
    AdRelay _relay;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
