#pragma once
// Decision levels, played as a player who takes the offer: on the offer it presses play; in the
// level it presses a choice where the buttons show, the right one (the rewarded one first, with
// its video, once a level; a video that closes early or never comes leaves it for a right one),
// one wrong choice at the first step after the first that has one, and on a skin step the
// complete button once a skin is on; the fail panel's continue with its video gives the second
// chance (restart once it shows when no video gives it), and the win panel's next goes back to
// the main level the offer interrupted. While a decision level or its panels are up and nothing can be pressed (an
// animation plays, a video shows), it holds the player, so the driver never plays the decision
// level as a mechanic level.
#include <functional>
#include <optional>
#include <string>

#include "app/autoplay/ScreenStrategy.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {
class DecisionButton;
class DecisionsLevelBase;
}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

namespace App::Autoplay {

class DecisionLevelStrategy : public ScreenStrategy {
public:
    // Frames a player waits for the video of a rewarded choice to begin before taking a right one
    // instead (a second at 120 a second).
    static constexpr int kMaxVideoWaitFrames = 120;
    // Frames a decision level may go without a press before the player lets it go (a minute).
    static constexpr int kMaxHoldFrames = 120 * 60;
    // Frames before the same control is pressed again (half a second).
    static constexpr int kRepeatFrames = 60;

    std::string_view Name() const override { return "decision level"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;
    bool Holds() override;
    // The offer taken, or the win panel's next: the level in play changes.
    bool LeftTheLevel() override;

private:
    using Level = PelliquinStudio::Scripts::DecisionLevelSystem::Scripts::DecisionsLevelBase;
    using Choice = PelliquinStudio::Scripts::DecisionLevelSystem::Scripts::DecisionButton;

    // One press to make: on what, what it means, and what it changes once it is made.
    struct Move {
        const Engine::Component* control = nullptr;
        std::string what;
        std::function<void()> onPressed;
    };
    std::optional<Move> Next();
    std::optional<Move> OnLevel(Level* level);
    // The choice a player makes at the level's current step; null when none can be pressed.
    Choice* Pick(Level* level);
    void Track(Level* level);
    bool Pressable(const Move& move) const;

    bool _left = false;
    int _levelIndex = -1;  // the set's level the plan is for
    bool _wrongMade = false;
    bool _rewardedTaken = false;
    bool _videoSeen = false;
    // The fail panel whose continue was pressed.
    Engine::Ref<Engine::Component> _continuedOn;
    Engine::Ref<const Engine::Component> _lastPressed;
    int _framesSincePress = 0;
    int _heldFrames = 0;
    Engine::Ref<Choice> _rewardedPressed;
};

}  // namespace App::Autoplay
