#pragma once
// A panel's hold on the game's language-change signal: the old subscription goes first, so a
// panel that refills its texts on every change stays subscribed once however often it refills.
// Without a hub or a localization manager there is nothing to follow.
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/TimeEvent/Scripts/SubscribeOnce.h"

namespace PelliquinStudio::Scripts {

template <class Panel>
void ListenToLanguage(Panel* panel, void (Panel::*handler)(), bool listen) {
    const GameManager* hub = panel ? panel->GetGameManager() : nullptr;
    if (Scripts::LocalizationManager* localization = hub ? hub->LocalizationManager.Get() : nullptr)
        SubscribeOnce(localization->OnLanguageChanged, panel, handler, listen);
}

}  // namespace PelliquinStudio::Scripts
