/*
 * Drives whole levels through simulated input, one Tick per frame. Each Tick first lets the screen
 * strategies answer or hold the frame, and only then runs the state machine: wait for a level,
 * play it, wait for its finish event, wait for the next. While playing, the level's hint gives the
 * target, and the strategy for the mechanic type acts on it. The finish event only sets a shared
 * flag, which Tick reads later, so no state changes inside the game's callback. Frame counters
 * bound the waits for a level and the play itself, and a failure ends the run.
 */
#include "app/autoplay/AutoplayDriver.h"

#include <cmath>
#include <utility>

#include "app/autoplay/DecisionLevelStrategy.h"
#include "app/autoplay/DragStrategy.h"
#include "app/autoplay/DrawStrategy.h"
#include "app/autoplay/EraseStrategy.h"
#include "app/autoplay/LevelEndStrategy.h"
#include "app/autoplay/RatingPromptStrategy.h"
#include "app/autoplay/TapStrategy.h"
#include "app/autoplay/TileStrategy.h"
#include "app/autoplay/TimedEventStrategy.h"
#include "app/autoplay/TriviaStrategy.h"
#include "app/autoplay/AdPlacementStrategy.h"
#include "app/autoplay/AdsNotReadyStrategy.h"
#include "app/autoplay/XrayStrategy.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/HintBehaviour.h"
#include "game/Scripts/Controllers/HintUtilityController.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "engine/ui/RectTransform.h"

namespace App::Autoplay {

using PelliquinStudio::Scripts::GameManager;
using PelliquinStudio::Scripts::InGamePanel;
using PelliquinStudio::Scripts::InputController;
using PelliquinStudio::Scripts::LevelBehaviour;
using PelliquinStudio::Scripts::LevelManager;
using PelliquinStudio::Scripts::Controllers::HintBehaviour;
using PelliquinStudio::Scripts::Data::PlayerData;

namespace {

constexpr const char* kPrefix = "autoplay: ";

std::string NameOf(AutoplayDriver::MechanicType type) { return Engine::EnumToString(type); }

// Where the shown hint stands: the pointer for one target; a path's start for a path, since the
// pointer glides along it by itself.
Engine::Vector3 HintPlace(const LevelBehaviour* level, Engine::Vector3 pointer) {
    using PelliquinStudio::Scripts::Utilities::HintUtilities::HintType;
    const auto& hint = level->HintModule();
    // A path without positions falls back to the pointer, so front() is not called on an empty
    // list.
    if (hint && hint->HintType == HintType::MultiPositionHint && !hint->MultiPositionHintPositions.empty())
        return hint->MultiPositionHintPositions.front();
    return pointer;
}

}  // namespace

AutoplayDriver::AutoplayDriver(int levels, Print print) : _levels(levels), _print(std::move(print)) {
    auto tap = std::make_shared<TapStrategy>();
    // One TapStrategy serves both types: wrapped by the tile strategy for Tap, used directly for
    // FindDifference.
    SetStrategy(MechanicType::Tap, std::make_shared<TileStrategy>(tap));
    SetStrategy(MechanicType::FindDifference, tap);
    SetStrategy(MechanicType::Erase, std::make_shared<EraseStrategy>());
    SetStrategy(MechanicType::Drag, std::make_shared<DragStrategy>());
    SetStrategy(MechanicType::Xray, std::make_shared<XrayStrategy>());
    SetStrategy(MechanicType::Draw, std::make_shared<DrawStrategy>());
    // The order matters: AnswerScreens asks in this order, and the first strategy that acts uses
    // up the frame.
    AddScreenStrategy(std::make_shared<RatingPromptStrategy>());
    AddScreenStrategy(std::make_shared<TimedEventStrategy>());
    AddScreenStrategy(std::make_shared<LevelEndStrategy>());
    AddScreenStrategy(std::make_shared<TriviaStrategy>());
    AddScreenStrategy(std::make_shared<DecisionLevelStrategy>());
    AddScreenStrategy(std::make_shared<AdsNotReadyStrategy>());
    AddScreenStrategy(std::make_shared<AdPlacementStrategy>());
    // With nothing to play the driver is done from the start, and Tick returns before it touches
    // the game.
    if (_levels <= 0) _state = State::Done;
}

AutoplayDriver::~AutoplayDriver() {
    // The level can outlive the driver, so its listener is taken off here.
    if (LevelBehaviour* level = _level.Get()) level->OnLevelFinished.Remove(_finishToken);
}

void AutoplayDriver::SetStrategy(MechanicType type, std::shared_ptr<MechanicStrategy> strategy) {
    // A null strategy is stored too; Play then treats the type as one it cannot play.
    _strategies[type] = std::move(strategy);
}

void AutoplayDriver::AddScreenStrategy(std::shared_ptr<ScreenStrategy> strategy) {
    if (strategy) _screens.push_back(std::move(strategy));
}

void AutoplayDriver::AddScreenStrategyFirst(std::shared_ptr<ScreenStrategy> strategy) {
    if (strategy) _screens.insert(_screens.begin(), std::move(strategy));
}

// Holds is asked before the busy check, so it runs while a gesture is still under way;
// DecisionLevelStrategy relies on this to count its frames. A screen that holds ends the pass, so
// those after it are not asked in that frame.
bool AutoplayDriver::AnswerScreens() {
    for (const auto& screen : _screens)
        if (screen->Holds()) return true;
    if (_input.Busy()) return false;
    for (const auto& screen : _screens) {
        std::optional<std::string> action = screen->Act(_input);
        if (!action) continue;
        ++_actions;
        _print(std::string(kPrefix) + "  " + *action);
        // Must follow the action at once: LeftTheLevel may clear its mark when read, as
        // DecisionLevelStrategy does.
        if (screen->LeftTheLevel()) LeaveLevel();
        return true;
    }
    return false;
}

void AutoplayDriver::Fail(const std::string& why) {
    // A non-empty text is what makes Failed() and Done() true, so the reason must not be empty.
    // The state itself stays as it was.
    _failure = why;
    _print(std::string(kPrefix) + "gave up on level " + std::to_string(_levelNumber) + ": " + why);
}

void AutoplayDriver::Tick() {
    if (Done()) return;
    // A finish heard counts before the screens: the last level's end screen is left unanswered.
    if (_state == State::WaitFinish && *_finishHeard) {
        Finished();
        if (Done()) return;
    }
    // Frames taken by a screen do not reach the counters below, so a long video or notice does not
    // use up a level's limit.
    if (AnswerScreens()) return;
    LevelBehaviour* level = LevelManager::PlacedLevel(GameManager::Instance());
    switch (_state) {
        case State::WaitLevel:
            // A finished level still placed is on its way out: the next one comes.
            if (level && level->GetInstanceID() != _lastLevelId && !level->IsLevelCompleted()) {
                StartLevel(level);
            } else if (_lastLevelId != 0 && ++_waitFrames > kMaxFramesPerLevel) {  // the start-up is not counted
                Fail("no level came to play in " + std::to_string(kMaxFramesPerLevel) + " frames");
            }
            return;
        case State::Play:
            // Compared with the level that was started, so a different one placed in its stead
            // also counts as gone.
            if (!level || level != _level.Get()) {
                Fail("the level went away while it was played");
                return;
            }
            // The limit is 120 * 120 = 14400 frames; the 14401st counted frame gives up.
            if (++_levelFrames > kMaxFramesPerLevel) {
                Fail("it was not solved in " + std::to_string(kMaxFramesPerLevel) + " frames");
                return;
            }
            // Completion comes before the finish event. No more moves are sent from here on; the
            // driver just waits for the flag.
            if (level->IsLevelCompleted()) {
                _print(std::string(kPrefix) + "  solved; the finish plays");
                _state = State::WaitFinish;
                return;
            }
            Play(level);
            return;
        case State::WaitFinish:
            if (*_finishHeard) Finished();
            return;
        case State::WaitNext:
            // The level-end screens lead to the next level; the finished one stays until it comes.
            if (level && level->GetInstanceID() != _lastLevelId && !level->IsLevelCompleted()) {
                StartLevel(level);
                return;
            }
            if (++_levelEndFrames > kMaxLevelEndFrames)
                Fail("no next level came in " + std::to_string(kMaxLevelEndFrames) + " frames after the level end");
            return;
        case State::Done: return;
    }
}

void AutoplayDriver::StartLevel(LevelBehaviour* level) {
    _level = Engine::Ref<LevelBehaviour>(level);
    // Kept after the level ends, so that the same object, still placed, is not started a second
    // time.
    _lastLevelId = level->GetInstanceID();
    _levelNumber = PlayerData::CurrentLevelId();
    _levelFrames = 0;
    _waitFrames = 0;
    _idleFrames = 0;
    _settleFrames = 0;
    // A new flag for each level: the previous listener holds only a weak pointer to the old one,
    // so a late finish cannot mark this level as ended.
    _finishHeard = std::make_shared<bool>(false);
    _hintShown = false;
    _hintAsked = false;
    _finishToken = level->OnLevelFinished.Add([heard = std::weak_ptr<bool>(_finishHeard)] {
        if (auto flag = heard.lock()) *flag = true;
    });
    const MechanicType type = level->LevelBehaviourData().LevelMechanicType;
    const LevelManager* levels = GameManager::Instance() ? GameManager::Instance()->LevelManager.Get() : nullptr;
    const auto kind = levels ? levels->PlacedLevelType() : PelliquinStudio::Scripts::LevelType::NormalLevel;
    _levelName = kind == PelliquinStudio::Scripts::LevelType::SpecialLevel ? "special level"
                 : kind == PelliquinStudio::Scripts::LevelType::HardLevel  ? "hard level"
                                                                           : "level " + std::to_string(_levelNumber);
    _print(std::string(kPrefix) + _levelName + " starts: " + level->gameObject()->name + " (" +
           NameOf(type) + ")");
    _state = State::Play;
}

// With the HUD, the tap only lands in later frames, so _hintAsked leaves NoteHint to Play. Without
// it, the level is asked directly and the hint is noted at once. False comes only from the HUD
// route, and nothing has been sent then.
bool AutoplayDriver::AskForHint(LevelBehaviour* level) {
    const GameManager* hub = GameManager::Instance();
    const InGamePanel* hud = InGamePanel::Of(hub);
    if (hud) {
        // A player presses the HUD's hint button where it is on screen, once it can be pressed.
        const Engine::Button* button = hud->_hintButton.Get();
        const auto* rect = button && button->gameObject()->activeInHierarchy() ? button->GetComponent<Engine::RectTransform>() : nullptr;
        const Engine::Vector2 at = rect ? rect->ScreenRect().center() : Engine::Vector2{};
        if (!rect || !TapStrategy::EnabledButtonAt(at)) return false;
        _input.Tap(at);
        _hintAsked = true;
    } else {
        // A scene without the HUD: what its hint button would ask for.
        const auto* hints = hub ? hub->HintUtilityController.Get() : nullptr;
        level->ActivateHintOnLevel(nullptr, hints && hints->IsHintFree());
        NoteHint(level);
    }
    _print(std::string(kPrefix) + "  hint");
    return true;
}

void AutoplayDriver::NoteHint(const LevelBehaviour* level) {
    _hintShown = true;
    // Play skips one more free frame before it acts on the hint.
    _settleFrames = 1;
    const HintBehaviour* pointer = level->HintBehaviour();
    if (const Engine::SpriteRenderer* sprite = pointer ? pointer->HintSpriteRenderer() : nullptr)
        _shownAt = HintPlace(level, sprite->transform()->position());
}

void AutoplayDriver::Play(LevelBehaviour* level) {
    // A player waits while the game holds input, and gives a tap a moment to land.
    if (_input.Busy() || InputController::IsInputDeactivated()) return;
    // Counts down only in frames where input is free, because of the return above. After an action
    // it is 2: two such frames are skipped and the third may act.
    if (_settleFrames > 0) {
        --_settleFrames;
        return;
    }
    // The press on the hint button has landed: the pointer shows where the hint is.
    if (_hintAsked) {
        _hintAsked = false;
        NoteHint(level);
        return;
    }
    HintBehaviour* pointer = level->HintBehaviour();
    const Engine::SpriteRenderer* sprite = pointer ? pointer->HintSpriteRenderer() : nullptr;
    if (!sprite || !level->HintModule()) {
        Fail("the level shows no hint");
        return;
    }
    const Engine::Vector3 at = sprite->transform()->position();
    // A hidden pointer, or one the level moved on to the next mechanic without showing it: ask.
    if (!pointer->IsPointerShown() || !_hintShown || !(HintPlace(level, at) == _shownAt)) {
        // A pointer already visible before any hint was noted is adopted, and play goes on in this
        // same frame. In the other cases a hint is asked for and the frame ends. For a path, the
        // place compared is its first position, so the pointer's glide does not look like a new
        // hint.
        if (pointer->IsPointerShown() && !_hintShown) {
            // The level showed the hint itself (the first level does).
            _hintShown = true;
            _shownAt = HintPlace(level, at);
        } else {
            if (AskForHint(level)) {
                _idleFrames = 0;
            } else if (++_idleFrames > kMaxIdleFrames) {
                // Idle frames are shared with the wait for a target further down. The limit is 120
                // * 5 = 600 in a row, so the 601st fails; a hint asked for or an action starts the
                // count again.
                Fail("the HUD's hint button could not be pressed");
            }
            return;
        }
    }
    const MechanicType type = level->LevelBehaviourData().LevelMechanicType;
    auto strategy = _strategies.find(type);
    if (strategy == _strategies.end() || !strategy->second) {
        Fail("there is no way to play a " + NameOf(type) + " mechanic yet");
        return;
    }
    const Engine::Camera* camera = Engine::Camera::main();
    // The pointer is drawn at an offset from what it points to; taking that off gives the target
    // itself. Without it the strategy would act beside the spot.
    const Engine::Vector3 target = at - HintBehaviour::kPointerOffset;
    const Engine::Vector3 screen = camera ? camera->WorldToScreenPoint(target) : target;
    std::optional<std::string> action = strategy->second->Act(HintView{*level->HintModule(), {screen.x, screen.y}}, _input);
    if (!action) {
        if (++_idleFrames > kMaxIdleFrames) Fail("nothing to act on where the hint points");
        return;
    }
    _idleFrames = 0;
    ++_actions;
    _settleFrames = 2;
    _print(std::string(kPrefix) + "  " + *action);
}

// Counts the level and lets go of it. With _levels at 3, the first two calls lead to WaitNext and
// the third to Done.
void AutoplayDriver::Finished() {
    ++_finished;
    _print(std::string(kPrefix) + _levelName + " ends; the next level is " +
           std::to_string(PlayerData::CurrentLevelId()));
    if (LevelBehaviour* level = _level.Get()) level->OnLevelFinished.Remove(_finishToken);
    _level = {};
    if (_finished >= _levels) {
        _state = State::Done;
        return;
    }
    _levelEndFrames = 0;
    _state = State::WaitNext;
}

// Does not raise _finished, so a level left this way does not count towards the number asked for.
// The id is taken from the placed level rather than from _level, which is empty if the driver
// never started it. WaitLevel then passes over that object until another is placed.
void AutoplayDriver::LeaveLevel() {
    // The level in play, started or not, is not the one to play next.
    if (const LevelBehaviour* placed = LevelManager::PlacedLevel(GameManager::Instance())) _lastLevelId = placed->GetInstanceID();
    if (LevelBehaviour* level = _level.Get()) level->OnLevelFinished.Remove(_finishToken);
    _level = {};
    _waitFrames = 0;
    _state = State::WaitLevel;
}

}  // namespace App::Autoplay
