#pragma once
// The trivia mode beside the level road: it keeps the trivia save document ("TriviaDataSave"),
// offers a chapter by a popup at the start of the chapter's popup level (once per run, never on
// special or hard levels), creates the chapter cards while the chapter list is open and finds
// the card that matches the player's progress. Initialized by the hub in its fixed order; it
// reaches the hub through GameManager::Instance(). Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/RevealData.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizLevelConfig.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizSaveData.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizCardController;
class TriviaQuizPopup;
}  // namespace PelliquinStudio::TriviaQuizSystem

namespace PelliquinStudio::Scripts {
class EventManager;
}

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizManager : public Scripts::CustomBehaviour {
    PQ_COMPONENT(TriviaQuizManager)
public:
    static constexpr const char* TriviaDataSaveKey = "TriviaDataSave";
    static constexpr const char* kPopupCreatedLog = "QUIZ POPUP CREATED";
    static constexpr const char* kLevelDataLog = "trivia level data ";

    std::shared_ptr<TriviaQuizSystem::TriviaQuizLevelConfig> triviaQuizLevelConfig;  // the shipped asset, loaded by type
    std::shared_ptr<Engine::Prefab> triviaQuizCardControllerTemplate;
    std::shared_ptr<Engine::Prefab> triviaQuizPopupTemplate;
    Engine::Ref<Engine::Transform> triviaQuizHolder;
    Engine::Ref<Engine::GameObject> levelParentObject;
    Engine::Event<> OnQuizPopupAppeared;

    TriviaQuizSystem::TriviaQuizLevelConfig* TriviaQuizLevelConfig() const { return triviaQuizLevelConfig.get(); }
    Engine::GameObject* LevelParentObject() const { return levelParentObject.Get(); }
    const TriviaQuizSaveData& SaveData() const { return _saveData; }
    int ActiveCardIndex() const { return _activeCardIndex; }
    float ActiveCardIndexF() const { return _activeCardIndexF; }
    const std::vector<RevealData>& Reveals() const { return _revealData; }
    // The cards of the open chapter list, in chapter order (a card whose content is missing is left out).
    std::vector<TriviaQuizCardController*> CreatedCards() const;
    // The popup made last, while it is up.
    TriviaQuizPopup* Popup() const;

    // Once, by the hub.
    using CustomBehaviour::Initialize;
    void Initialize();
    void CreateTriviaQuizController(Engine::Transform* layoutParent);
    void RemoveTriviaQuizController();
    void FindActiveCardIndex();
    TriviaQuizCardController* GetActiveQuizCardController() const;
    // The input lock, cleared while isActive.
    void ControlMechanics(bool isActive);
    // The level-start listener: looks for a popup to show on a later frame.
    void CreatePopup();

    // The save document, read and written through the settings store.
    template <class T>
    std::optional<T> Get(const std::string& key) const;
    template <class T>
    void Set(const std::string& key, const T& value) const;
    void GetTriviaQuizSaveData();
    void SaveTriviaQuizSaveData();
    void UpdateSaveData(const std::string& id, int completedCount);
    void TryCompleteTriviaData(const std::string& id, bool isCompleted);
    bool HasCurrentTriviaQuizIndexByID(const std::string& id) const;
    bool CheckTriviaIsCompletedByID(const std::string& id) const;
    int GetCurrentTriviaQuizIndexByID(const std::string& id) const;
    bool CheckContentIsCompletedByID(const std::string& id, int targetCount) const;

    void Reflect(Engine::Visitor& v) override {
        v.Field("triviaQuizCardControllerTemplate", triviaQuizCardControllerTemplate);
        v.Field("triviaQuizPopupTemplate", triviaQuizPopupTemplate);
        v.Field("triviaQuizHolder", triviaQuizHolder);
        v.Field("levelParentObject", levelParentObject);
    }

protected:
    void OnDestroy() override;

private:
    Engine::Routine TryCreateQuizPopup(float waitSeconds);
    // The record of a popup level; one is added when the list has none (the list changed).
    RevealData& RevealRecordFor(int popupLevel);

    TriviaQuizSaveData _saveData;
    std::vector<RevealData> _revealData;
    std::vector<Engine::Ref<TriviaQuizCardController>> _createdCardControllers;
    Engine::Ref<TriviaQuizPopup> _popup;
    int _activeCardIndex = 0;
    float _activeCardIndexF = 0;
    Engine::Ref<Scripts::EventManager> _subscribedEvents;
};

template <class T>
std::optional<T> TriviaQuizManager::Get(const std::string& key) const {
    const std::string text = Engine::PlayerPrefs::GetString(key, "");
    if (text.empty()) return std::nullopt;
    Engine::Json json;
    T value{};
    std::string error;
    if (!Engine::JsonDocument::Parse(text, json, &error) || !Engine::JsonDocument::FromJsonValue(json, value, &error)) {
        Engine::Log::Warning("TriviaQuizManager: the stored \"" + key + "\" cannot be read and counts as new: " + error, this);
        return std::nullopt;
    }
    return value;
}

template <class T>
void TriviaQuizManager::Set(const std::string& key, const T& value) const {
    Engine::PlayerPrefs::SetString(key, Engine::JsonDocument::ToJson(value));
    Engine::PlayerPrefs::Save();
}

}  // namespace PelliquinStudio::TriviaQuizSystem
