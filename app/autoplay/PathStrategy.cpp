/*
 * Projects world points to the screen and builds finger paths as lists of points, one a frame.
 */
#include "app/autoplay/PathStrategy.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace App::Autoplay::Path {

Engine::Vector2 Screen(Engine::Vector3 world) {
    const Engine::Camera* camera = Engine::Camera::main();
    // Without a camera the world origin lands at (540, 960).
    const Engine::Vector3 screen = camera ? camera->WorldToScreenPoint(world) : world + Engine::Vector3{540, 960, 0};
    return {screen.x, screen.y};
}

void Append(std::vector<Engine::Vector2>& path, Engine::Vector2 from, Engine::Vector2 to, int frames) {
    // At least one step, so the end point is added even for a count of zero.
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i) path.push_back(Engine::Vector2::LerpUnclamped(from, to, static_cast<float>(i) / frames));
}

void Hold(std::vector<Engine::Vector2>& path, Engine::Vector2 at, int frames) {
    for (int i = 0; i < frames; ++i) path.push_back(at);
}

std::vector<Engine::Vector2> Carry(Engine::Vector2 from, Engine::Vector2 to, int carry, int hold) {
    // Append leaves out the start, so it is put in here; 24 carry and 4 hold frames give 29
    // points.
    std::vector<Engine::Vector2> path{from};
    Append(path, from, to, carry);
    Hold(path, to, hold);
    return path;
}

std::string Text(Engine::Vector2 screen) {
    return "(" + std::to_string(std::lround(screen.x)) + ", " + std::to_string(std::lround(screen.y)) + ")";
}

}  // namespace App::Autoplay::Path
