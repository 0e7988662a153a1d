#pragma once
// A level's in-level ad placement, where a run shows it (pelliquin --show-ad-placements; the game
// keeps it hidden): tapped once per level, once the advertising client has started, as a curious
// player would, so the run shows the tap reaching the client.
#include "app/autoplay/ScreenStrategy.h"
#include "engine/core/Object.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"

namespace App::Autoplay {

class AdPlacementStrategy : public ScreenStrategy {
public:
    std::string_view Name() const override { return "ad placement"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;

private:
    Engine::Ref<PelliquinStudio::Scripts::LevelBehaviour> _tapped;  // the level whose placement was tapped
};

}  // namespace App::Autoplay
