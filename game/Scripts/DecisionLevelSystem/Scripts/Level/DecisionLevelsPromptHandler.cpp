/*
 * Turns the step keys a level announces into localized text on this object's text control. SetText
 * remembers the key it is given, and the two language signals look that same key up again, so the
 * prompt can change language without a new step. Init has to run before the level enters its first
 * step, because the key arrives only through onStepChanged.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsPromptHandler.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Tools/Utilities.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

// A lambda has no member pointer to be removed by, so Init and Unsubscribe must use this same key.
constexpr const char* kStepKey = "DecisionLevelsPromptHandler.SetText";

PelliquinStudio::Scripts::LocalizationManager* Localization() {
    PelliquinStudio::Scripts::GameManager* hub = PelliquinStudio::Scripts::GameManager::Instance();
    return hub ? hub->LocalizationManager.Get() : nullptr;
}

}  // namespace

Engine::Text* DecisionLevelsPromptHandler::PromptText() {
    if (!_run->promptText.Get() && gameObject()) _run->promptText = gameObject()->GetComponent<Engine::Text>();
    return _run->promptText.Get();
}

void DecisionLevelsPromptHandler::Init(DecisionsLevelBase* level) {
    // Comes before the new level is stored, since Unsubscribe finds the old level through that
    // field.
    Unsubscribe();
    _run->decisionsLevelBase = level;
    if (level) {
        Engine::Ref<DecisionLevelsPromptHandler> self(this);
        level->onStepChanged.Add(this, kStepKey, [self](std::string key) {
            if (DecisionLevelsPromptHandler* handler = self.Get()) handler->SetText(key);
        });
        if (DecisionLevelsManager* manager = level->DecisionLevelsManager()) {
            manager->OnLanguageChanged.Add(this, &DecisionLevelsPromptHandler::UpdateText);
            // Remembered so that Unsubscribe leaves the very manager joined here, even if the
            // level would return another one later.
            _run->managerSubscribed = manager;
        }
    }
    if (PelliquinStudio::Scripts::LocalizationManager* localization = Localization()) {
        localization->OnLanguageChanged.Add(this, &DecisionLevelsPromptHandler::PopulateText);
        _run->localizationSubscribed = localization;
    }
}

void DecisionLevelsPromptHandler::Show(const std::string& key) {
    if (Engine::Text* text = PromptText()) text->text = Tools::Utilities::GetLocalizedText(key).Value;
}

void DecisionLevelsPromptHandler::SetText(const std::string& key) {
    // Stored even when there is no text control to show it on.
    _run->localizedKey = key;
    Show(key);
}

// Looks up an empty key when no step has been announced yet, whereas PopulateText leaves the text
// alone in that case.
void DecisionLevelsPromptHandler::UpdateText() { Show(_run->localizedKey.value_or(std::string())); }

void DecisionLevelsPromptHandler::PopulateText() {
    if (_run->localizedKey && !_run->localizedKey->empty()) Show(*_run->localizedKey);
}

// Each publisher is checked on its own, so this works before Init and after a publisher has gone.
void DecisionLevelsPromptHandler::Unsubscribe() {
    if (DecisionsLevelBase* level = _run->decisionsLevelBase.Get())
        level->onStepChanged.Remove(static_cast<const DecisionLevelsPromptHandler*>(this), kStepKey);
    if (DecisionLevelsManager* manager = _run->managerSubscribed.Get())
        manager->OnLanguageChanged.Remove(this, &DecisionLevelsPromptHandler::UpdateText);
    if (PelliquinStudio::Scripts::LocalizationManager* localization = _run->localizationSubscribed.Get())
        localization->OnLanguageChanged.Remove(this, &DecisionLevelsPromptHandler::PopulateText);
    _run->managerSubscribed = nullptr;
    _run->localizationSubscribed = nullptr;
}

void DecisionLevelsPromptHandler::OnDestroy() { Unsubscribe(); }

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
