#include "app/autoplay/DecisionLevelStrategy.h"

#include <functional>
#include <utility>
#include <vector>

#include "app/autoplay/TapStrategy.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelStepsData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsCanvasController.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionButton.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/SkinCompleteButtonHandler.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsFailPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsGameOverPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsOfferPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsWinPanel.h"
#include "game/Scripts/Managers/GameManager.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"

namespace App::Autoplay {

namespace {

using namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts;

template <class T>
T* Live(T* component) {
    return component && component->gameObject() && !component->gameObject()->IsDestroyPending() ? component : nullptr;
}

DecisionLevelsManager* Manager() {
    const PelliquinStudio::Scripts::GameManager* hub = PelliquinStudio::Scripts::GameManager::Instance();
    return hub ? hub->DecisionLevelsManager.Get() : nullptr;
}

DecisionLevelsCanvasController* Panels() {
    const DecisionLevelsManager* manager = Manager();
    return manager ? manager->CanvasController() : nullptr;
}

bool VideoShowing() { return OrvendellGames::ZelvarModule::Zelvar::RewardedVideo().IsShowing(); }

// Whether the control has come in whole: nothing above it is still scaling in or out.
bool Settled(const Engine::RectTransform* rect) {
    for (; rect; rect = rect->ParentRect()) {
        const Engine::Vector3 scale = rect->transform()->localScale();
        if (scale.x < 0.99f || scale.y < 0.99f) return false;
    }
    return true;
}

// The control's centre, when a player's touch there lands on it now and it stands still.
std::optional<Engine::Vector2> PressableAt(const Engine::Component* control) {
    const auto* rect = control ? control->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect || !Settled(rect)) return std::nullopt;
    const Engine::Vector2 at = rect->ScreenRect().center();
    if (!TapStrategy::EnabledButtonAt(at)) return std::nullopt;
    return at;
}

bool Shown(const Engine::Component* control) {
    return control && control->gameObject() && control->gameObject()->activeInHierarchy();
}

}  // namespace

void DecisionLevelStrategy::Track(Level* level) {
    const DecisionLevelsManager* manager = Manager();
    const int playing = manager ? manager->GetLevelIndexToPlay() : -1;
    if (!level || playing == _levelIndex) return;
    // The next level of the set: its plan starts over. A level made again after a restart keeps
    // it, so its wrong choice is not made twice.
    _levelIndex = playing;
    _wrongMade = false;
    _rewardedTaken = false;
    _rewardedPressed = {};
    _videoSeen = false;
}

DecisionLevelStrategy::Choice* DecisionLevelStrategy::Pick(Level* level) {
    const DecisionLevelStepsData* step = level->CurrentDecisionLevelsStepData();
    if (!step) return nullptr;
    std::vector<Choice*> shown;
    for (const auto& ref : level->decisionButtons)
        if (Choice* button = Live(ref.Get()); button && Shown(button) && !button->IsClicked()) shown.push_back(button);
    if (shown.empty()) return nullptr;
    auto first = [&](DecisionResultType type) -> Choice* {
        for (Choice* button : shown)
            if (button->ResultType() == type) return button;
        return nullptr;
    };
    // A rewarded choice pressed: its video is awaited; one that closed early or never came gives
    // the choice up for a right one.
    const bool videoGaveUp = _rewardedPressed.Get() && (_videoSeen || _framesSincePress > kMaxVideoWaitFrames);
    if (_rewardedPressed.Get() && !videoGaveUp) return nullptr;
    if (step->stepType == DecisionStepType::Default && level->currentStepIndex > 0 && !_wrongMade)
        if (Choice* wrong = first(DecisionResultType::False)) return wrong;
    if (!_rewardedTaken && !videoGaveUp)
        if (Choice* rewarded = first(DecisionResultType::Rewarded)) return rewarded;
    if (Choice* right = first(DecisionResultType::True)) return right;
    return first(DecisionResultType::Rewarded);
}

std::optional<DecisionLevelStrategy::Move> DecisionLevelStrategy::OnLevel(Level* level) {
    Track(level);
    const std::string at = "step " + std::to_string(level->currentStepIndex + 1);
    // A skin on: keep it.
    if (const SkinCompleteButtonHandler* skins = level->skinCompleteButtonHandler.Get())
        if (const Engine::Button* complete = skins->completeButton.Get(); Shown(complete) && PressableAt(complete))
            return Move{complete, at + ": the skin kept", {}};
    Choice* choice = Pick(level);
    if (!choice) return std::nullopt;
    const DecisionResultType type = choice->ResultType();
    const char* what = type == DecisionResultType::False      ? ": a wrong choice"
                       : type == DecisionResultType::Rewarded ? ": the rewarded choice, with its video"
                                                              : ": a right choice";
    Engine::Ref<Choice> pressed(choice);
    return Move{choice->Button(), at + what, [this, type, pressed] {
                    if (type == DecisionResultType::False) _wrongMade = true;
                    if (type != DecisionResultType::Rewarded) return;
                    _videoSeen = false;
                    _rewardedPressed = pressed;
                }};
}

std::optional<DecisionLevelStrategy::Move> DecisionLevelStrategy::Next() {
    DecisionLevelsManager* manager = Manager();
    DecisionLevelsCanvasController* panels = Panels();
    if (!manager || !panels) return std::nullopt;
    if (const DecisionLevelsWinPanel* win = Live(panels->CurrentDecisionLevelWinPanel()))
        return Move{win->nextButton.Get(), "won; next", [this] { _left = true; }};
    if (DecisionLevelsFailPanel* fail = Live(panels->CurrentDecisionLevelFailPanel())) {
        // Continue once; when its video does not give the second chance, restart once it shows.
        if (_continuedOn.Get() != fail && Shown(fail->rewardedButton.Get())) {
            Engine::Ref<DecisionLevelsFailPanel> panel(fail);
            return Move{fail->rewardedButton.Get(), "a second chance with the video", [this, panel] { _continuedOn = panel; }};
        }
        // The level is made again: another level to the driver.
        return Move{fail->restartButton.Get(), "no video; restart", [this] { _left = true; }};
    }
    if (Live(panels->CurrentDecisionLevelsGameOverPanel())) return std::nullopt;
    if (const DecisionLevelsOfferPanel* offer = Live(panels->CurrentDecisionLevelOfferPanel()))
        return Move{offer->playButton.Get(), "offer taken", [this] { _left = true; }};
    if (Level* level = Live(manager->GetCurrentDecisionLevel())) return OnLevel(level);
    return std::nullopt;
}

bool DecisionLevelStrategy::Pressable(const Move& move) const {
    // A press takes a moment to show: the same control is not pressed again straight away.
    if (_lastPressed.Refers(move.control) && _framesSincePress <= kRepeatFrames) return false;
    return PressableAt(move.control).has_value();
}

std::optional<std::string> DecisionLevelStrategy::Act(Engine::InputSimulator& input) {
    std::optional<Move> move = Next();
    if (!move || !Pressable(*move)) return std::nullopt;
    std::optional<std::string> tap = TapStrategy::TapControl(move->control, input);
    if (!tap) return std::nullopt;
    _heldFrames = 0;
    _lastPressed = Engine::Ref<const Engine::Component>(move->control);
    _framesSincePress = 0;
    if (move->onPressed) move->onPressed();
    return "decision level: " + move->what + " (" + *tap + ")";
}

bool DecisionLevelStrategy::Holds() {
    DecisionLevelsManager* manager = Manager();
    Level* level = manager ? Live(manager->GetCurrentDecisionLevel()) : nullptr;
    ++_framesSincePress;
    if (!level) {
        _heldFrames = 0;
        return false;
    }
    Track(level);
    // The rewarded choice was watched: it is taken.
    if (Choice* pressed = _rewardedPressed.Get(); pressed && pressed->IsClickedRewardedOnThisStep()) {
        _rewardedTaken = true;
        _rewardedPressed = {};
    }
    if (_rewardedPressed.Get() && VideoShowing()) _videoSeen = true;
    // A level that never gets anywhere is let go: the driver then says it cannot play it.
    if (++_heldFrames > kMaxHoldFrames) return false;
    if (VideoShowing()) return true;
    // Nothing to press: the player watches the character (an animation, a step coming up). The
    // driver must not take the decision level for a mechanic level in the meantime.
    std::optional<Move> move = Next();
    return !move || !Pressable(*move);
}

bool DecisionLevelStrategy::LeftTheLevel() { return std::exchange(_left, false); }

}  // namespace App::Autoplay
