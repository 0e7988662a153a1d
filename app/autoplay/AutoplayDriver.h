#pragma once
// Plays levels the way a player would: it asks for a hint, looks where the pointer shows, and
// acts there through the input simulator, with the strategy of the level's mechanic type; it
// waits while input is locked and until a level has finished. It prints each level's start, its
// actions and its end. Between levels it passes the level-end screens as a player does, pressing
// their continue controls where they show (a screen strategy), and it asks for hints with the
// HUD's hint button, tapped where it is on screen.
//
//     AutoplayDriver driver(3, [](const std::string& line) { std::puts(line.c_str()); });
//     while (!driver.Done()) { driver.Tick(); world.Step(dt); }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/MechanicStrategy.h"
#include "app/autoplay/ScreenStrategy.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputSimulator.h"
#include "game/Scripts/Utilities/MechanicType.h"

namespace PelliquinStudio::Scripts {
class LevelBehaviour;
}

namespace App::Autoplay {

class AutoplayDriver {
public:
    using Print = std::function<void(const std::string&)>;
    using MechanicType = PelliquinStudio::Scripts::Utilities::MechanicType;

    // Frames a level may take before the driver gives up on it (two minutes at 120 frames a second).
    static constexpr int kMaxFramesPerLevel = 120 * 120;
    // Frames the driver waits for something to act on at the hint before it gives up.
    static constexpr int kMaxIdleFrames = 120 * 5;
    // Frames from a level's end to the next level's start (the level-end sequence takes about 4 s).
    static constexpr int kMaxLevelEndFrames = 120 * 30;

    // Plays `levels` levels; every line goes to `print`. Starts with the tap strategy for the tap
    // and find-difference mechanic types, and the screen strategies of the game's screens (the
    // store-rating prompt, the timed event's pages, then the level end).
    AutoplayDriver(int levels, Print print);
    ~AutoplayDriver();
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    // The strategy for levels of a mechanic type (replacing any before).
    void SetStrategy(MechanicType type, std::shared_ptr<MechanicStrategy> strategy);
    // A screen strategy, asked after those added before it.
    void AddScreenStrategy(std::shared_ptr<ScreenStrategy> strategy);
    // A screen strategy asked before every other: a choice that replaces what another would do
    // on the same screen (an offer taken that the level end's strategy declines).
    void AddScreenStrategyFirst(std::shared_ptr<ScreenStrategy> strategy);

    // A look at the game and at most one action; call once per frame, before the frame runs.
    void Tick();
    // Every level played, or given up.
    bool Done() const { return _state == State::Done || Failed(); }
    bool Failed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }
    int LevelsFinished() const { return _finished; }
    int Actions() const { return _actions; }

private:
    enum class State { WaitLevel, Play, WaitFinish, WaitNext, Done };

    void Fail(const std::string& why);
    // An open screen answered (the frame's one action), or the player held by one.
    bool AnswerScreens();
    void StartLevel(PelliquinStudio::Scripts::LevelBehaviour* level);
    void Play(PelliquinStudio::Scripts::LevelBehaviour* level);
    // Presses the HUD's hint button (without a HUD, asks the level itself); false while the
    // button cannot be pressed.
    bool AskForHint(PelliquinStudio::Scripts::LevelBehaviour* level);
    // The hint shows: where the pointer is now.
    void NoteHint(const PelliquinStudio::Scripts::LevelBehaviour* level);
    void Finished();
    // A screen's press took the player to another level: wait for it.
    void LeaveLevel();

    int _levels;
    Print _print;
    std::map<MechanicType, std::shared_ptr<MechanicStrategy>> _strategies;
    std::vector<std::shared_ptr<ScreenStrategy>> _screens;
    Engine::InputSimulator _input;
    State _state = State::WaitLevel;
    std::string _failure;
    int _finished = 0;
    int _actions = 0;
    int _levelNumber = 0;
    std::string _levelName;  // "level N", "special level" or "hard level", as the lines name it
    int _levelFrames = 0;
    int _waitFrames = 0;  // frames waited for the next level since the last one started
    int _idleFrames = 0;
    int _settleFrames = 0;
    int _levelEndFrames = 0;
    Engine::Ref<PelliquinStudio::Scripts::LevelBehaviour> _level;
    int _lastLevelId = 0;  // instance id of the level played last
    // Set by the level's finish; held here, so a finish heard after the driver has gone changes nothing.
    std::shared_ptr<bool> _finishHeard = std::make_shared<bool>(false);
    bool _hintShown = false;
    bool _hintAsked = false;  // the hint button was pressed; the press lands in the next frames
    Engine::Vector3 _shownAt;
    Engine::EventToken _finishToken;
};

}  // namespace App::Autoplay
