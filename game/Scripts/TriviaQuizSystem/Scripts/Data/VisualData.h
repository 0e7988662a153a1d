#pragma once
// One look of a chapter card: picture k goes to the card's image k.
#include <memory>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

namespace PelliquinStudio::TriviaQuizSystem {

struct VisualData {
    std::vector<std::shared_ptr<Engine::Sprite>> visuals;

    void Reflect(Engine::Visitor& v) { v.Field("visuals", visuals); }
};

}  // namespace PelliquinStudio::TriviaQuizSystem
