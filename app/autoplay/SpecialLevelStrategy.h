#pragma once
// Special levels, played as a player who wants them: at the start of a main-series level, while
// some chapter is still to be played, it presses the HUD's special-level button and taps the card
// on top of the chapter list it opens (the highlighted chapter); the level flow then plays that chapter's levels one after the other and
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
    // Frames the player waits for the chapter list after pressing the HUD's button.
    static constexpr int kListWaitFrames = 10;

    explicit SpecialLevelStrategy(int chapters) : _chaptersLeft(chapters) {}

    std::string_view Name() const override { return "special levels"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;
    // From the press on the HUD's button until the chapter list it opens shows (a few frames at
    // most), the player waits for the list and does not take up the level.
    bool Holds() override;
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
    int _listWaitFrames = 0;  // left to wait for the chapter list the HUD's button opens
};

}  // namespace App::Autoplay
