#pragma once
// Special levels, played as a player who wants them: at the start of a main-series level, while
// some chapter is still to be played, it opens the chapter list and taps the card on top (the
// highlighted chapter); the level flow then plays that chapter's levels one after the other and
// goes back to the main series after its third. On the chapter-finished screen of the level end
// it picks the top card again while chapters are left to play, else presses next. It plays the
// given number of chapters.
#include "app/autoplay/ScreenStrategy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace PelliquinStudio::Scripts {
class SpecialLevelPanelElement;
}

namespace App::Autoplay {

class SpecialLevelStrategy : public ScreenStrategy {
public:
    // Frames a player looks at the chapter-finished screen before pressing (a quarter second).
    static constexpr int kLookFrames = 30;

    explicit SpecialLevelStrategy(int chapters) : _chaptersLeft(chapters) {}

    std::string_view Name() const override { return "special levels"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;
    bool LeftTheLevel() override;
    int ChaptersLeft() const { return _chaptersLeft; }

private:
    // Taps the card when a player can press it there now.
    std::optional<std::string> ChooseTopCard(PelliquinStudio::Scripts::SpecialLevelPanelElement* card,
                                             Engine::InputSimulator& input);

    int _chaptersLeft;
    bool _leftTheLevel = false;
    // The chapter-finished screen pressed last, while it stays shown.
    Engine::Ref<Engine::GameObject> _pressedScreen;
    int _screenFrames = 0;  // frames the chapter-finished screen has shown
};

}  // namespace App::Autoplay
