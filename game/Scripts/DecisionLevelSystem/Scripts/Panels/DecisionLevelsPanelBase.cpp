/*
 * Runs the shared life of a decision-level panel around hooks that the derived class supplies.
 * Enabling fetches the manager, calls Init and then switches the events on; disabling calls
 * Dispose, switches them off and ends the heartbeat. The language subscription is separate: a
 * derived class starts it through ListenToLanguage, and destruction ends it at the latest.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsPanelBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

using PelliquinStudio::Scripts::GameManager;

void DecisionLevelsPanelBase::OnEnable() {
    GameManager* hub = GameManager::Instance();
    // Fetched before Init and the events, so both can already use Manager(); without a hub it is
    // empty, and callers must check it.
    DecisionLevelsManager = hub ? hub->DecisionLevelsManager : Engine::Ref<Scripts::DecisionLevelsManager>{};
    Init();
    ToggleEvents(true);
}

void DecisionLevelsPanelBase::OnDisable() {
    Dispose();
    ToggleEvents(false);
    _heartBeatSequence.Kill();
}

void DecisionLevelsPanelBase::OnDestroy() { StopListeningToLanguage(); }

void DecisionLevelsPanelBase::PerformHeartBeatEffect(Engine::Transform* targetTransform, float prependInterval) {
    _heartBeatSequence.Kill();
    if (!targetTransform) return;
    const Engine::Vector3 punch{0.15f, 0.15f, 0.15f};
    _heartBeatSequence = Engine::DOTween::Sequence();
    // With a prependInterval of 3, one round lasts 3 + 0.5 + 0.5 = 4 s, and -1 repeats it until it
    // is killed.
    _heartBeatSequence.AppendInterval(prependInterval)
        .Append(Engine::DOPunchScale(targetTransform, punch, 0.5f, 2, 0))
        .Append(Engine::DOPunchScale(targetTransform, punch, 0.5f, 2, 0))
        .SetEase(Engine::Ease::OutBack)
        .SetLoops(-1)
        .SetTarget(targetTransform);
}

void DecisionLevelsPanelBase::SetText(const Engine::Ref<Engine::Text>& text, const std::string& key) {
    Engine::Text* target = text.Get();
    GameManager* hub = GameManager::Instance();
    if (target && hub) hub->ApplyLocalizedText(target, key);
}

void DecisionLevelsPanelBase::ListenToLanguage() {
    // Dropping the old subscription first keeps a repeated call from leaving a second one behind.
    StopListeningToLanguage();
    ChangeTextLanguage();
    GameManager* hub = GameManager::Instance();
    if (PelliquinStudio::Scripts::LocalizationManager* localization = hub ? hub->LocalizationManager.Get() : nullptr) {
        localization->OnLanguageChanged.Add(this, "ChangeTextLanguage", [this] { ChangeTextLanguage(); });
        // Kept so that the removal goes to the very object subscribed to, whatever the hub holds
        // by then.
        _localization = Engine::Ref<PelliquinStudio::Scripts::LocalizationManager>(localization);
    }
}

void DecisionLevelsPanelBase::StopListeningToLanguage() {
    if (PelliquinStudio::Scripts::LocalizationManager* localization = _localization.Get())
        localization->OnLanguageChanged.Remove(this, std::string("ChangeTextLanguage"));
    _localization = {};
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
