#pragma once
// Hard levels, played as a player who wants them: at the end of a main-series level where the
// level end offers a hard level it takes the offer instead of going on, waits while the video the
// offer asks for plays, and the level flow places the hard level. When no hard level comes (the
// video failed or never answered) it goes on to the next level as the player would.
#include "app/autoplay/ScreenStrategy.h"

namespace App::Autoplay {

class HardLevelStrategy : public ScreenStrategy {
public:
    // Frames a player waits for the hard level after taking the offer (half a minute at 120 a second).
    static constexpr int kMaxWaitFrames = 120 * 30;

    explicit HardLevelStrategy(int hardLevels) : _hardLevelsLeft(hardLevels) {}

    std::string_view Name() const override { return "hard level"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;
    std::optional<std::string> AtLevelEnd() override;
    bool Holds() override;
    int HardLevelsLeft() const { return _hardLevelsLeft; }

    // The level end offers a hard level after a main-series level when hard levels are on and the
    // advanced level number ends in 1, up to 101.
    static bool IsOffered(int advancedLevelNumber, bool hardLevelsActive);

private:
    int _hardLevelsLeft;
    int _waitFrames = 0;  // counting while the offer was taken and no hard level is placed
    bool _goOn = false;   // the wait ran out: Act goes on to the next level
};

}  // namespace App::Autoplay
