#pragma once
// The HUD's star row of a special-level chapter, one star per level of the chapter.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace PelliquinStudio::Scripts {

class SpecialLevelProgressBar : public Engine::Component {
    PQ_COMPONENT(SpecialLevelProgressBar)
public:
    std::vector<Engine::Ref<Engine::GameObject>> _stars;

    // Every star off.
    void SetProgressBarAsDefault();
    // Stars 0 to index - 1 on; the others stay as they are.
    void SetProgressBar(int index);
    // How many stars are on.
    int LitStars() const;

    void Reflect(Engine::Visitor& v) override { v.Field("_stars", _stars); }
};

}  // namespace PelliquinStudio::Scripts
