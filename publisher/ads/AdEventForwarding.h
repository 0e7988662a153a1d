#pragma once
// How a facade listens to its service ad: each event bound to the facade by a weak pointer. The
// facade names this class its friend and has the handlers HandleLoaded, HandleFailedToLoad,
// HandleShown(record), HandleAdDataObtained(record), HandleErrorDataObtained(record, error) and
// HandleRevenueDataObtained(record, revenue), and for a full-screen ad HandleFailedToShow and
// HandleClosed(flag). Clicked, LoadedStatusChanged and a view's Hidden and Destroyed are raised
// again as they come.
#include <memory>
#include <utility>

#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule {

class AdEventForwarding {
public:
    AdEventForwarding() = delete;

    template <class TFacade>
    static void FullScreen(IAdFullScreen& ad, std::weak_ptr<TFacade> weak) {
        Common(ad, weak);
        ad.FailedToShow.Add([weak] {
            if (auto self = weak.lock()) self->HandleFailedToShow();
        });
        ad.Closed.Add([weak](bool flag) {
            if (auto self = weak.lock()) self->HandleClosed(flag);
        });
    }

    template <class TFacade>
    static void PartialScreen(IAdPartialScreen& ad, std::weak_ptr<TFacade> weak) {
        Common(ad, weak);
        ad.Hidden.Add([weak] {
            if (auto self = weak.lock()) self->Hidden.Raise();
        });
        ad.Destroyed.Add([weak] {
            if (auto self = weak.lock()) self->Destroyed.Raise();
        });
    }

private:
    template <class TFacade>
    static void Common(IAd& ad, const std::weak_ptr<TFacade>& weak) {
        ad.Loaded.Add([weak] {
            if (auto self = weak.lock()) self->HandleLoaded();
        });
        ad.FailedToLoad.Add([weak] {
            if (auto self = weak.lock()) self->HandleFailedToLoad();
        });
        ad.Shown.Add([weak](AdDTO::Ptr record) {
            if (auto self = weak.lock()) self->HandleShown(std::move(record));
        });
        ad.Clicked.Add([weak] {
            if (auto self = weak.lock()) self->Clicked.Raise();
        });
        ad.LoadedStatusChanged.Add([weak] {
            if (auto self = weak.lock()) self->LoadedStatusChanged.Raise();
        });
        ad.AdDataObtained.Add([weak](AdDTO::Ptr record) {
            if (auto self = weak.lock()) self->HandleAdDataObtained(std::move(record));
        });
        ad.ErrorDataObtained.Add([weak](AdDTO::Ptr record, AdErrorDTO::Ptr error) {
            if (auto self = weak.lock()) self->HandleErrorDataObtained(std::move(record), std::move(error));
        });
        ad.RevenueDataObtained.Add([weak](AdDTO::Ptr record, AdRevenueDTO::Ptr revenue) {
            if (auto self = weak.lock()) self->HandleRevenueDataObtained(std::move(record), std::move(revenue));
        });
    }
};

}  // namespace OrvendellGames::ZelvarModule
