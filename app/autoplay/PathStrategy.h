#pragma once
// What the strategies that move a finger across the picture share: world points as the screen
// shows them, a finger path between two screen points, and the way an action is told.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace App::Autoplay::Path {

// The world point on the screen, through the main camera (one unit a pixel without one).
Engine::Vector2 Screen(Engine::Vector3 world);
// From `from` to `to` in `frames` equal steps (the end point included, the start not).
void Append(std::vector<Engine::Vector2>& path, Engine::Vector2 from, Engine::Vector2 to, int frames);
// The point a finger holds for `frames` frames.
void Hold(std::vector<Engine::Vector2>& path, Engine::Vector2 at, int frames);
// A finger that presses at `from`, carries to `to` in `carry` frames and stays there `hold` frames.
std::vector<Engine::Vector2> Carry(Engine::Vector2 from, Engine::Vector2 to, int carry, int hold);
// "(540, 1200)".
std::string Text(Engine::Vector2 screen);

}  // namespace App::Autoplay::Path
