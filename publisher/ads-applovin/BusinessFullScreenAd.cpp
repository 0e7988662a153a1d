/*
 * Wraps one full-screen ad, passing calls down to it and its events up to the owner's listeners.
 * Serve stores the ad and subscribes to it; from then on the operations log a line from the format
 * table and forward to _current, doing nothing more while it is null. Load first consults _hold,
 * and UnblockLoad replays a request that was held.
 */
#include "publisher/ads-applovin/BusinessFullScreenAd.h"

#include <utility>

#include "publisher/ads-applovin/ApplovinMediationService.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

// A null line means the format logs nothing for that step. CurrentText() fills {0} where the line
// has one.
void BusinessFullScreenAd::Say(const char* line) const {
    if (line) ApplovinMediationService::Instance().Logger().DebugFormat(std::string(_format.Tag) + line, CurrentText());
}

void BusinessFullScreenAd::Serve(std::shared_ptr<IAdFullScreen> current) {
    _current = std::move(current);
    if (!_current) return;
    std::weak_ptr<BusinessFullScreenAd> weak = weak_from_this();
    // Builds a handler that logs, if the format asks for it, and then raises the owner's own
    // event. It keeps the bare line pointer, so callers must pass text that outlives the
    // subscription, such as a literal.
    auto said = [weak](const char* line, auto event) {
        return [weak, line, event] {
            auto self = weak.lock();
            if (!self) return;
            if (self->_format.LogsLoadEvents) self->Say(line);
            (static_cast<IAd&>(*self).*event).Raise();
        };
    };
    _relay.Relay(_current, &IAdFullScreen::FailedToShow, weak);
    _relay.Relay(_current, &IAdFullScreen::Closed, weak);
    _relay.On(_current, &IAd::FailedToLoad, said("OnFailedToLoad", &IAd::FailedToLoad));
    _relay.On(_current, &IAd::Loaded, said("OnLoaded", &IAd::Loaded));
    _relay.Relay(_current, &IAd::LoadedStatusChanged, weak);
    // Listeners get the served ad's record as it is now, whatever record came up.
    _relay.On(_current, &IAd::Shown, [weak](AdDTO::Ptr) {
        if (auto self = weak.lock()) self->Shown.Raise(self->Data());
    });
    _relay.Relay(_current, &IAd::Clicked, weak);
    _relay.Relay(_current, &IAd::AdDataObtained, weak);
    _relay.Relay(_current, &IAd::RevenueDataObtained, weak);
    _relay.Relay(_current, &IAd::ErrorDataObtained, weak);
}

void BusinessFullScreenAd::Initialize() {
    Say(_format.InitializeLine);
    if (_current) _current->Initialize();
}

void BusinessFullScreenAd::Load() {
    if (_hold.HoldBack()) {
        Say(_format.LoadHeldLine);
        return;
    }
    Say(_format.LoadLine);
    if (_current) _current->Load();
}

void BusinessFullScreenAd::Show(const std::optional<std::string>& adTag) {
    Say(_format.ShowLine);
    if (_current) _current->Show(adTag);
}

void BusinessFullScreenAd::BlockLoad() {
    _hold.Block();
    Say(_format.BlockLine);
}

void BusinessFullScreenAd::UnblockLoad() {
    // However many loads were asked for during the block, the single flag leads to one Load here.
    const bool pending = _hold.Release();
    Say(_format.UnblockLine);
    if (!pending) return;
    Say(_format.PendingLine);
    Load();
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
