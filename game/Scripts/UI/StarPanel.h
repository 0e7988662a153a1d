#pragma once
// The special-level star panel sorts on its own: on its first frame the canvas on its object
// takes its own sorting.
#include "engine/core/Component.h"

namespace PelliquinStudio::Scripts {

class StarPanel : public Engine::Component {
    PQ_COMPONENT(StarPanel)
protected:
    void Start() override;
};

}  // namespace PelliquinStudio::Scripts
