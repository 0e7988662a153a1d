#pragma once
// Special levels, played as a player who wants them: at the start of a main-series level, while
// some chapter is still to be played, it opens the chapter list and taps the card on top (the
// highlighted chapter); the level flow then plays that chapter's levels one after the other and
// goes back to the main series after its third. It plays the given number of chapters.
#include "app/autoplay/ScreenStrategy.h"

namespace App::Autoplay {

class SpecialLevelStrategy : public ScreenStrategy {
public:
    explicit SpecialLevelStrategy(int chapters) : _chaptersLeft(chapters) {}

    std::string_view Name() const override { return "special levels"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;
    bool LeftTheLevel() override;
    int ChaptersLeft() const { return _chaptersLeft; }

private:
    int _chaptersLeft;
    bool _leftTheLevel = false;
};

}  // namespace App::Autoplay
