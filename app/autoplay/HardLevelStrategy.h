#pragma once
// Hard levels, played as a player who wants them: on the level end's hard-level offer it presses
// play (the control bound to the level flow's "BossLevelSelected") instead of declining, waits
// while the video the offer asks for plays, and the level flow places the hard level. When no
// hard level comes (the video failed or never answered) it stops waiting and the level end's
// strategy declines the offer as usual. It takes the given number of offers; it must be asked
// before the level end's strategy.
#include "app/autoplay/ScreenStrategy.h"

namespace App::Autoplay {

class HardLevelStrategy : public ScreenStrategy {
public:
    // Frames a player waits for the hard level after taking the offer (half a minute at 120 a second).
    static constexpr int kMaxWaitFrames = 120 * 30;

    explicit HardLevelStrategy(int hardLevels) : _hardLevelsLeft(hardLevels) {}

    std::string_view Name() const override { return "hard level"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;
    // After the press: until the hard level is placed, and at most kMaxWaitFrames.
    bool Holds() override;
    int HardLevelsLeft() const { return _hardLevelsLeft; }

private:
    int _hardLevelsLeft;
    int _waitFrames = 0;  // counting while the offer was taken and no hard level is placed
};

}  // namespace App::Autoplay
