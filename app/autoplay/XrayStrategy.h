#pragma once
// X-ray mechanics: the hint points at the hidden object. The finger picks up a lens of the level
// and holds it, hanging above the finger by its offset, over that point until the object shows.
#include "app/autoplay/MechanicStrategy.h"

namespace App::Autoplay {

class XrayStrategy : public MechanicStrategy {
public:
    static constexpr int kCarryFrames = 24;
    // Longer than the lens's second of scanning at 120 frames a second.
    static constexpr int kHoldFrames = 150;

    std::string_view Name() const override { return "xray"; }
    std::optional<std::string> Act(const HintView& hint, Engine::InputSimulator& input) override;
};

}  // namespace App::Autoplay
