/*
 * Drives a simulated view through flags that each call sets before raising its event, so a handler
 * that reads the state sees the new one. Load fails at once when offline and otherwise leaves the
 * result to WaitForOutcome.
 */
#include "publisher/ads/DummyPartialScreenAd.h"

namespace OrvendellGames::ZelvarModule {

void DummyPartialScreenAd::Load() {
    _isLoaded = false;
    _isShowing = false;
    _isDestroyed = false;
    _isLoading = true;
    LoadedStatusChanged.Raise();
    if (Offline()) {
        // The start of loading was already announced above, so the status event is raised again
        // before FailedToLoad.
        _isLoading = false;
        LoadedStatusChanged.Raise();
        FailedToLoad.Raise();
        return;
    }
    WaitForOutcome();
}

void DummyPartialScreenAd::Show(const std::optional<std::string>&) {
    if (ShowSucceeds()) {
        Log().Info(_texts.Shown);
        _isShowing = true;
        Shown.Raise(Data());
    } else {
        Log().Error(_texts.ShowFailed);
    }
}

void DummyPartialScreenAd::Hide() {
    if (!_isShowing) return;
    Log().Info(_texts.Hidden);
    _isShowing = false;
    Hidden.Raise();
}

void DummyPartialScreenAd::Destroy() {
    Log().Info(_texts.Destroyed);
    _isLoaded = false;
    _isLoading = false;
    _isShowing = false;
    _isDestroyed = true;
    Destroyed.Raise();
}

}  // namespace OrvendellGames::ZelvarModule
