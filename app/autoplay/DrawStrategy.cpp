/*
 * Joins the hint's targets into a single stroke, so the finger stays down from the first target to
 * the last.
 */
#include "app/autoplay/DrawStrategy.h"

#include <cmath>

#include "app/autoplay/PathStrategy.h"

namespace App::Autoplay {

std::optional<std::string> DrawStrategy::Act(const HintView& hint, Engine::InputSimulator& input) {
    const auto& targets = hint.Hint.MultiPositionHintPositions;
    if (targets.empty()) return std::nullopt;
    std::vector<Engine::Vector2> path{Path::Screen(targets.front())};
    std::string through = Path::Text(path.front());
    for (size_t i = 1; i < targets.size(); ++i) {
        const Engine::Vector2 from = Path::Screen(targets[i - 1]), to = Path::Screen(targets[i]);
        // Rounding up keeps a step within kStep: 50 pixels give 3 steps of about 16.7. Equal
        // targets give 0, which Append raises to 1.
        Path::Append(path, from, to, static_cast<int>(std::ceil(Engine::Vector2::Distance(from, to) / kStep)));
        through += " " + Path::Text(to);
    }
    Path::Hold(path, path.back(), 2);
    input.Drag(path);
    return "draw through " + through;
}

}  // namespace App::Autoplay
