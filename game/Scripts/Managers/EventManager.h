#pragma once
// The game's event hub: the signals the level flow, the screens and the side modes raise and
// hear. Each raise goes out only when the event has a listener. Listeners subscribe in their
// initializer and unsubscribe when destroyed (or subscribe bound to themselves, so their death
// drops them). Main thread.
#include "engine/core/Event.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class EventManager : public CustomBehaviour {
    PQ_COMPONENT(EventManager)
public:
    // The loading bar is full.
    Engine::Event<> OnStartGame;
    // A level is placed, before it is initialized.
    Engine::Event<> OnLevelStarted;
    // A level's progress is saved; the level flow always passes true.
    Engine::Event<bool> OnLevelFinished;
    Engine::Event<> OnHintUsed;
    // The level-end sequence's pause after its confetti is over.
    Engine::Event<> OnReadyForInters;
    // Heard by the level-end panels; nothing raises it.
    Engine::Event<> OnLevelRestarted;
    // The diamond total changed.
    Engine::Event<int> OnChangeDiamondAmount;
    // value, withTextAnim, withIconAnim; heard by the diamond display, raised by nothing.
    Engine::Event<int, bool, bool> OnAddDiamond;
    // A decision level was created / closed.
    Engine::Event<> OnSpecialLevelOpened;
    Engine::Event<> OnSpecialLevelClosed;
    // Heard by the decision levels; nothing raises them.
    Engine::Event<> OnClickedNextButton;
    Engine::Event<> OnShowHomePagePanel;

    // Raises `event` with the arguments when it has a listener; the rule every raiser follows.
    template <class... Args, class... Values>
    static void RaiseIfHeard(const Engine::Event<Args...>& event, Values&&... values) {
        if (event.HasSubscribers()) event.Raise(std::forward<Values>(values)...);
    }

    void StartGame() { RaiseIfHeard(OnStartGame); }
    void StartLevel() { RaiseIfHeard(OnLevelStarted); }
    void LevelCompleted() { RaiseIfHeard(OnLevelFinished, true); }
    void LevelFailed() { RaiseIfHeard(OnLevelFinished, false); }
    void RestartGame() { RaiseIfHeard(OnLevelRestarted); }
    void HintUsed() { RaiseIfHeard(OnHintUsed); }
    void ReadyForInters() { RaiseIfHeard(OnReadyForInters); }
    void ChangeDiamondAmount(int amount) { RaiseIfHeard(OnChangeDiamondAmount, amount); }
    void AddDiamond(int value, bool withTextAnim, bool withIconAnim) {
        RaiseIfHeard(OnAddDiamond, value, withTextAnim, withIconAnim);
    }
    void OpenDecisionLevel() { RaiseIfHeard(OnSpecialLevelOpened); }
    void CloseDecisionLevel() { RaiseIfHeard(OnSpecialLevelClosed); }
};

}  // namespace PelliquinStudio::Scripts
