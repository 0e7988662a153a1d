#pragma once
// Tile levels: the hint only ever points at the first stack's first tile, so the player reads the
// board instead: in stack order, the first tile that can be tapped now (its stack's top, not yet
// sent) whose bar shows a free slot; a tile whose icon no bar takes is left where it lies. A
// tap-type level without tiles is played by the plain tap strategy.
#include <memory>

#include "app/autoplay/MechanicStrategy.h"

class TileMechanicUtility;

namespace App::Autoplay {

class TileStrategy : public MechanicStrategy {
public:
    explicit TileStrategy(std::shared_ptr<MechanicStrategy> otherwise) : _otherwise(std::move(otherwise)) {}
    std::string_view Name() const override { return "tiles"; }
    std::optional<std::string> Act(const HintView& hint, Engine::InputSimulator& input) override;

    // The screen point of the next tile to tap; nothing while none can go anywhere.
    static std::optional<Engine::Vector2> NextTile(const ::TileMechanicUtility& tiles);

private:
    std::shared_ptr<MechanicStrategy> _otherwise;
};

}  // namespace App::Autoplay
