#pragma once
// The trivia quiz, answered as a player who takes the chapter offered: the popup's continue opens
// the chapter list, the card the list scrolls to starts the chapter (a list with nothing new to
// play is closed), and each question is answered by guessing its answers in order, never the same
// wrong one twice. After a wrong answer it takes the fail panel's second chance with the video
// (and restarts the chapter when no video comes); a won chapter's next returns to the level.
#include <set>
#include <string>

#include "app/autoplay/ScreenStrategy.h"
#include "engine/core/Object.h"

namespace PelliquinStudio::TriviaQuizSystem {
class TriviaQuizCardController;
class TriviaQuizFailPanel;
}  // namespace PelliquinStudio::TriviaQuizSystem

namespace App::Autoplay {

class TriviaStrategy : public ScreenStrategy {
public:
    // Frames a player waits for the video the fail panel asked for to begin before choosing
    // restart (five seconds at 120 a second), and watches a begun one (half a minute).
    static constexpr int kMaxVideoWaitFrames = 120 * 5;
    static constexpr int kMaxVideoFrames = 120 * 30;
    // Frames a pressed card has to put up its first question.
    static constexpr int kMaxStartFrames = 30;

    std::string_view Name() const override { return "trivia"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;
    // While the video of the second chance plays.
    bool Holds() override;

private:
    std::optional<std::string> OnFailPanel(PelliquinStudio::TriviaQuizSystem::TriviaQuizFailPanel* panel,
                                           Engine::InputSimulator& input);
    std::optional<std::string> OnCard(PelliquinStudio::TriviaQuizSystem::TriviaQuizCardController* card,
                                      Engine::InputSimulator& input);
    std::optional<std::string> OnList(Engine::InputSimulator& input);

    // The answers found wrong, as "<question id>#<toggle>".
    std::set<std::string> _wrong;
    std::string _lastPick;
    // The fail panel whose continue was pressed, the frames since, and whether restart followed.
    Engine::Ref<PelliquinStudio::TriviaQuizSystem::TriviaQuizFailPanel> _failPanel;
    int _videoFrames = 0;
    bool _restarted = false;
    // The card pressed last, and the frames it has taken to show its first question.
    Engine::Ref<PelliquinStudio::TriviaQuizSystem::TriviaQuizCardController> _started;
    int _startFrames = 0;
};

}  // namespace App::Autoplay
