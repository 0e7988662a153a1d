#pragma once
// How a main panel follows the language: its refill runs off the language signal and subscribes
// itself again afterwards, so one subscription remains however often it runs.
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

// The localization manager of the panel's hub; null before the panel is initialized.
inline LocalizationManager* LanguageOf(const UIPanel& panel) {
    const GameManager* hub = panel.GetGameManager();
    return hub ? hub->LocalizationManager.Get() : nullptr;
}

// The panel's handler on the language signal (once), or off it.
template <class P>
void FollowLanguage(P* panel, void (P::*handler)(), bool follow) {
    LocalizationManager* localization = LanguageOf(*panel);
    if (!localization) return;
    localization->OnLanguageChanged.Remove(panel, handler);
    if (follow) localization->OnLanguageChanged.Add(panel, handler);
}

}  // namespace PelliquinStudio::Scripts
