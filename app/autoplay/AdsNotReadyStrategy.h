#pragma once
// The notice that a rewarded video cannot be played: read and closed, as a player closes it.
#include "app/autoplay/ScreenStrategy.h"

namespace App::Autoplay {

class AdsNotReadyStrategy : public ScreenStrategy {
public:
    std::string_view Name() const override { return "ads not ready"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;
};

}  // namespace App::Autoplay
