#pragma once
// The decision levels beside the level road. At every level start it offers a decision level when
// the current main level is on the offer list and its offer was not taken; on play it replaces
// the placed main level with the next level of set 0; it answers the level's outcome (second
// chance, restart, completion), keeps the save document "DecisionLevelsSaveData" and sends the
// mode's analytics events. The hub references it but does not initialize it: it starts itself on
// its first frame. Its panels are made by the canvas controller on its signals. Main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/JsonDocument.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsSaveData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/RevealData.h"

namespace PelliquinStudio::Scripts {
class EventManager;
}

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsCanvasController;
class DecisionsLevelBase;

class DecisionLevelsManager : public CustomBehaviour {
    PQ_COMPONENT(DecisionLevelsManager)
public:
    static constexpr const char* DecisionsSaveData = "DecisionLevelsSaveData";
    // Analytics events and their parameters.
    static constexpr const char* kPopupClickEvent = "AnimalLevelPopupClick";
    static constexpr const char* kDecisionResultEvent = "AnimalLevelDecisionResult";
    static constexpr const char* kSkinRewardedClickEvent = "AnimalLevelSkinRewardedClick";
    static constexpr const char* kRewardedContinueClickEvent = "AnimalLevelRewardedContinueClick";
    static constexpr const char* kCompleteEvent = "AnimalLevelComplete";
    static constexpr const char* kLevelIndexParameter = "CurrentAnimalLevelIndex";
    static constexpr const char* kStepIndexParameter = "CurrentAnimalLevelStepIndex";
    static constexpr const char* kButtonTypeParameter = "DecisionButtonType";
    // The wait between a wrong choice and its fail or game-over panel.
    static constexpr float kFailPanelDelay = 0.1f;

    // The shipped configuration, loaded by type when the scene does not set one.
    std::shared_ptr<Scripts::DecisionLevelsContainerData> decisionLevelsContainerData;
    Engine::Ref<DecisionLevelsCanvasController> canvasController;

    // Raised only when heard, except OnSendOfferPopupClickEvent.
    Engine::Event<> OnDecisionLevelCreated;
    Engine::Event<> OnDecisionLevelDestroyed;
    Engine::Event<> OnSetPanelTransform;
    Engine::Event<> OnSuccessPanelAppeared;
    Engine::Event<> OnFailPanelCalled;
    Engine::Event<> OnFailPanelAppeared;
    Engine::Event<> OnGameOverPanelAppeared;
    Engine::Event<> OnOfferPanelCalled;
    Engine::Event<> OnBeforeDecisionLevelCreated;
    Engine::Event<> OnTransitionCompleted;
    Engine::Event<> OnLanguageChanged;
    Engine::Event<std::string> OnSendOfferPopupClickEvent;
    // Event name, result name.
    Engine::Event<std::string, std::string> OnSendDecisionResultEvent;
    Engine::Event<std::string> OnSendRewardedClickEvent;
    Engine::Event<std::string> OnSendCompleteLevelEvent;

    // The step a newly created level starts at; 0 after every restart and completion.
    int latestStepIndex = 0;
    // Where the offer panel is made; the HUD canvas before every offer.
    Engine::Ref<Engine::Canvas> CurrentTargetCanvas;
    Scripts::DecisionLevelsSaveData DecisionLevelsSaveData;

    Scripts::DecisionLevelsContainerData* DecisionLevelsContainerData() const { return decisionLevelsContainerData.get(); }
    DecisionLevelsCanvasController* CanvasController() const;
    bool IsAnimalLevelsActive() const { return decisionLevelsContainerData && decisionLevelsContainerData->IsAnimalLevelsActive(); }
    bool HasAnyDecisionLevelActive() const { return GetCurrentDecisionLevel() != nullptr; }
    // The running level; none once it is destroyed (or on its way out).
    DecisionsLevelBase* GetCurrentDecisionLevel() const;
    const std::vector<Scripts::RevealData>& RevealData() const { return _revealData; }
    bool IsStarted() const { return _isStarted; }

    // The offer list rebuilt from the container's comma text; a bad piece leaves it empty.
    void StringToJson();
    // The settings-store string under key parsed as T; none when absent or unreadable.
    template <class T>
    std::optional<T> Get(const std::string& key) const;
    // T as compact JSON under key, written to disk at once.
    template <class T>
    void Set(const std::string& key, const T& value) const;
    void GetDecisionsLevelSaveData();
    void SetDecisionsLevelSaveData();
    // The completed count: the position in set 0 of the level to play.
    int GetLevelIndexToPlay() const;

    // The level-start listener: the offer check one frame later.
    void TryCreatePopup();
    void CreateOfferPanel();
    // Replaces the placed main level with the next decision level.
    void CreateDecisionLevel(bool isRestart);
    // Started by the level on its own object after a wrong choice.
    Engine::Routine CRCreateFailPanel();
    void ContinueLevel();
    void RestartLevel();
    void CompleteLevel();
    void DestroyLevel();
    void CreateWinPanel();
    void SaveLevelData();
    int SavedSkinDataIndex() const { return DecisionLevelsSaveData.skinSaveIndex; }
    bool HasSavedSkinData() const { return DecisionLevelsSaveData.skinSaveIndex != 0; }
    void SaveSkinData(int index);
    // Resets the document: none completed, no skin.
    void Test();

    // Analytics senders (the Firebase analytics service, when registered).
    void SendStartCompleteEventsToFirebase(std::string eventName);
    void SendDecisionEventsToFirebase(std::string eventName, std::string resultType);
    void SendRewardedContinueEventsToFirebase(std::string eventName);

    void Reflect(Engine::Visitor& v) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The shipped configuration when the scene set none (an empty one, logged, when it is missing).
    void EnsureContainer();
    Engine::Routine TryCreateOfferPanel(int currentLevelIndex);
    // The offer of main level L is open to be taken: L is listed and not yet taken.
    bool IsOffered(int level) const;
    void DestroyCurrentLevelObject();
    void ToggleAnalytics(bool isOn);

    Engine::Ref<DecisionsLevelBase> _currentDecisionLevel;
    std::vector<Scripts::RevealData> _revealData;
    int _initialSkinIndex = 0;
    bool _isStarted = false;
    Engine::Ref<PelliquinStudio::Scripts::EventManager> _subscribedEvents;
};

template <class T>
std::optional<T> DecisionLevelsManager::Get(const std::string& key) const {
    const std::string text = Engine::PlayerPrefs::GetString(key, "");
    if (text.empty()) return std::nullopt;
    Engine::Json json;
    T value{};
    std::string error;
    if (!Engine::JsonDocument::Parse(text, json, &error) || !json.is_object() ||
        !Engine::JsonDocument::FromJsonValue(json, value, &error)) {
        Engine::Log::Warning("DecisionLevelsManager: the stored \"" + key + "\" cannot be read and counts as none: " +
                                 (error.empty() ? std::string("it is not an object") : error),
                             this);
        return std::nullopt;
    }
    return value;
}

template <class T>
void DecisionLevelsManager::Set(const std::string& key, const T& value) const {
    Engine::PlayerPrefs::SetString(key, Engine::JsonDocument::ToJson(value));
    Engine::PlayerPrefs::Save();
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
