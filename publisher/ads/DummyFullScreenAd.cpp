/*
 * Plays a full-screen ad's life: a delayed load, then a show that ends within the call.
 */
#include "publisher/ads/DummyFullScreenAd.h"

namespace OrvendellGames::ZelvarModule {

void DummyFullScreenAd::Load() {
    if (_isLoaded || _isLoading) return;
    if (Offline()) {
        _isLoading = false;
        FailedToLoad.Raise();
        return;
    }
    _isLoading = true;
    WaitForOutcome();
}

void DummyFullScreenAd::Show(const std::optional<std::string>&) {
    // Cleared before the events, so that a Closed or FailedToShow handler can call Load and not be
    // turned away as already loaded.
    _isLoaded = false;
    if (ShowSucceeds()) {
        Log().Info(_texts.Shown);
        Shown.Raise(Data());
        Log().Info(_texts.Closed);
        Closed.Raise(CloseFlag());
    } else {
        Log().Error(_texts.ShowFailed);
        FailedToShow.Raise();
    }
    LoadedStatusChanged.Raise();
}

}  // namespace OrvendellGames::ZelvarModule
