#pragma once
// The level road: which level to play next, its request by address, the placement that
// replaces the previous level, and, once the level says it is finished, the saved progress, the
// level-finished signal and later the next level. Three kinds of level: the main series
// (numbered from 1 and mapped through the remote level order), hard levels (offered at fixed
// points of the main series) and special levels (three-level chapters). It also raises the
// per-kind start, finish and hint signals that analytics hears, and asks for a store rating at
// the remote rating level. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Prefab.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Data/LevelOrderList.h"

namespace PelliquinStudio::Scripts {

class EventManager;
class HudPanel;
class InGamePanel;
class LevelAddressManager;
class RemoteConfigManager;
class CrossPromoPanel;
class SpecialLevelManager;
class SpecialLevelPanel;
class TransitionBehaviour;

class LevelManager : public CustomBehaviour {
    PQ_COMPONENT(LevelManager)
public:
    // A hard level is offered every tenth level: index h plays after main-series level 10 (h + 1).
    static constexpr double kHardLevelSweepWait = 0.6;
    static constexpr const char* kHardLevelTag = "HardLevel_Level_";
    static constexpr const char* kLevelCompleted = "level completed";

    Engine::Event<> OnNormalLevelStartedNotif;
    Engine::Event<> OnNormalLevelFinishedNotif;
    Engine::Event<> OnNormalLevelHintUsed;
    // chapter, index in chapter
    Engine::Event<int, int> OnSpecialLevelStartedNotif;
    Engine::Event<int, int> OnSpecialLevelCompletedNotif;
    Engine::Event<int, int> OnSpecialLevelHintUsedNotif;
    // hard-level index
    Engine::Event<int> OnHardLevelStarted;
    Engine::Event<int> OnHardLevelCompleted;
    Engine::Event<int> OnHardLevelHintUsedNotif;
    // The hard level's file number to load; StartBossLevel listens.
    Engine::Event<int> OnBossLevelSelected;

    // The parent of every placed level.
    Engine::Ref<Engine::GameObject> _levelTemplateMain;
    // Shown when the remote mask switch is on.
    Engine::Ref<Engine::GameObject> _maskObject;
    // Developer list: when not empty it replaces addressed loading.
    std::vector<std::shared_ptr<Engine::Prefab>> _forcedPlayLevelList;
    // Filled by the developer pack loaders; the flow does not read them.
    std::vector<std::shared_ptr<Engine::Prefab>> PackTestLevel;
    std::vector<std::shared_ptr<Engine::Prefab>> BossLevelList;

    // The placed level; none before the first placement and once the placed level is destroyed.
    LevelBehaviour* CurrentLevel() const;
    void SetCurrentLevel(LevelBehaviour* level);
    // The placed level of a hub's level flow; none when any of them is missing.
    static LevelBehaviour* PlacedLevel(const GameManager* hub);
    Engine::GameObject* LevelTemplateMain() const { return _levelTemplateMain.Get(); }
    int SpecialLevelId() const { return _specialLevelId; }
    int CurrentSpecialLevelIndexInChapter() const { return _currentSpecialLevelIndexInChapter; }
    int CurrentSpecialLevelChapterIndex() const { return _currentSpecialLevelChapterIndex; }
    int CurrentHardLevelIndex() const { return _currentHardLevelIndex; }
    bool IsRemoteFetched() const { return _isRemoteFetched; }
    bool IsBossLevelRemoteFetched() const { return _isBossLevelRemoteFetched; }
    int TotalLevelCount() const { return _totalLevelCount; }
    const Data::LevelOrderList& LevelOrder() const { return _levelOrderList; }
    const Data::BossLevelOrderList& BossLevelOrder() const { return _bossLevelOrderList; }
    // What the flow placed last; hard levels play main-series level objects, so their own flags
    // do not say it.
    Scripts::LevelType PlacedLevelType() const;
    // A special-level selection would start a level now (none is loading).
    bool IsSpecialLevelSelectionArmed() const { return _isSpecialLevelSelectionArmed; }

    // The level file number of main-series level n: the order's entry, a random level of the
    // order past its end, n itself without an order (a number below 1 counts as 1).
    int LevelFileNumberFor(int levelNumber) const;
    // The hard level's file number for index h: the hard order's entry, else h itself.
    int HardLevelFileNumberFor(int hardIndex) const;

    using CustomBehaviour::Initialize;
    void Initialize(GameManager* gameManager) override;
    // Starts the next level: the interrupted hard level, else the main series' current level.
    void StartGame();
    // The placed level's finish.
    void LevelFinished();
    void LevelCompleted();
    // The level-end screens' controls: go on after a level; play the offered hard level (false),
    // or resume one (true).
    void ContinueToNextLevel();
    void BossLevelSelected(bool isInBossLevel);
    void RetryCurrentLevel() { StartGame(); }
    void StartSpecialLevel(int id);
    void StartBossLevel(int id);
    void CloseSpecialLevel();
    // Releases the placed level.
    void ClearLevel();
    void HintUsedNotif(Scripts::LevelType levelType);
    void NormalLevelNotif() { OnNormalLevelStartedNotif.Raise(); }
    void BossLevelSelectedNotif(int index) { OnHardLevelStarted.Raise(index); }
    // The ready-for-interstitial signal: asks for a store review at the remote rating level.
    void ShowIntersAfterLevelCompeleted();

    // The special level's chapter and position, which the special-level progress store gives
    // for a chapter record.
    void SetSpecialLevelPosition(int chapter, int indexInChapter) {
        _currentSpecialLevelChapterIndex = chapter;
        _currentSpecialLevelIndexInChapter = indexInChapter;
    }

    // The level-end screens' bindings: "ContinueToNextLevel", "RetryCurrentLevel" and
    // "BossLevelSelected" with a flag.
    bool ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("_levelTemplateMain", _levelTemplateMain);
        v.Field("_maskObject", _maskObject);
        v.Field("_forcedPlayLevelList", _forcedPlayLevelList);
    }

protected:
    void OnDestroy() override;

private:
    void ParseLevelOrders();
    void PlaceMainLevel(LevelBehaviour* level);
    void PlaceHardLevel(LevelBehaviour* level);
    void SpecialLevelArrived(LevelBehaviour* level);
    void PlaceForcedLevel(int levelNumber);
    // What the flow placed last decides how a finish is counted and how the road goes on.
    enum class PlacedKind { Main, Hard, Special };
    // The shared tail of every placement: the level is current, initialized and under the root.
    void Adopt(LevelBehaviour* level, bool initializeFirst);
    void CloseLoadingScreen();
    TransitionBehaviour* Transition() const;
    SpecialLevelManager* SpecialLevels() const;
    SpecialLevelPanel* ChapterList() const;
    CrossPromoPanel* CrossPromotion() const;
    void HideCrossPromotion();
    // The finished special level's chapter moves on a position; after its third it is completed.
    void AdvanceChapter();
    // The HUD and the panel holding its mechanic bar; none without them.
    InGamePanel* Hud() const;
    HudPanel* MechanicBarHolder() const;
    // The HUD's fill of a placed level: its view and texts, and the mechanic bar when asked.
    void FillHud(bool withMechanicBar);
    // Hides the HUD's hint button, while the HUD lives.
    std::function<void()> CloseHudHintButtons() const;
    // The hub's managers this flow uses; none without them.
    EventManager* Events() const;
    LevelAddressManager* Loader() const;
    const RemoteConfigManager* Remote() const;
    Engine::Routine BossLevelStart(int id);
    Engine::Routine BossLevelFinish();
    Engine::Routine PlaceSpecialLevel(Engine::Ref<LevelBehaviour> level);

    Engine::Ref<LevelBehaviour> _currentLevel;
    Data::LevelOrderList _levelOrderList;
    Data::BossLevelOrderList _bossLevelOrderList;
    bool _isRemoteFetched = false;
    bool _isBossLevelRemoteFetched = false;
    int _totalLevelCount = 1;
    int _specialLevelId = 0;
    int _currentSpecialLevelIndexInChapter = 0;
    int _currentSpecialLevelChapterIndex = 0;
    int _currentHardLevelIndex = 0;
    Engine::RoutineHandle _currentBossLevelStartCo;
    Engine::RoutineHandle _currentBossLevelFinishCo;
    bool _isContinueRequested = false;  // cleared at each main-series start; not read
    bool _isSpecialLevelSelectionArmed = true;
    PlacedKind _placedKind = PlacedKind::Main;
};

}  // namespace PelliquinStudio::Scripts
