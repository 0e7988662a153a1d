#pragma once
// What every ad object offers, an adapter's ad and a facade of the ads module alike. Events are
// raised on the main thread; subscribe with Add (keep the token) and leave with Remove.
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "publisher/ads/AdDTO.h"
#include "publisher/ads/AdErrorDTO.h"
#include "publisher/ads/AdRevenueDTO.h"

namespace OrvendellGames::ZelvarModule {

class IAd {
public:
    virtual ~IAd() = default;

    Engine::Event<> FailedToLoad;
    Engine::Event<> Loaded;
    // IsLoaded or IsLoading may have changed.
    Engine::Event<> LoadedStatusChanged;
    // The ad is on screen; the record may be absent (a simulated ad has none).
    Engine::Event<AdDTO::Ptr> Shown;
    Engine::Event<> Clicked;
    // The record of a loaded ad is complete.
    Engine::Event<AdDTO::Ptr> AdDataObtained;
    // One paid impression.
    Engine::Event<AdDTO::Ptr, AdRevenueDTO::Ptr> RevenueDataObtained;
    Engine::Event<AdDTO::Ptr, AdErrorDTO::Ptr> ErrorDataObtained;

    virtual bool Enabled() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool IsLoading() const = 0;
    virtual bool IsShowing() const = 0;
    // Null before the first load.
    virtual AdDTO::Ptr Data() const = 0;
    virtual AdRevenueDTO::Ptr RevenueData() const = 0;
    virtual AdErrorDTO::Ptr ErrorData() const = 0;

    virtual void Initialize() = 0;
    virtual void Load() = 0;
    // The tag may be absent.
    virtual void Show(const std::optional<std::string>& adTag) = 0;
};

class IAdFullScreen : public virtual IAd {
public:
    Engine::Event<> FailedToShow;
    // The ad has left the screen; for a rewarded video whether the reward was earned, else true.
    Engine::Event<bool> Closed;
};

class IAdPartialScreen : public virtual IAd {
public:
    Engine::Event<> Hidden;
    Engine::Event<> Destroyed;

    virtual bool IsDestroyed() const = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

}  // namespace OrvendellGames::ZelvarModule
