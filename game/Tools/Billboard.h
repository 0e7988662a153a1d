#pragma once
// Turns its object each frame to look at the point (-x, own y, -z), x and z being those of the
// main camera's world position.
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Tools {

class Billboard : public Scripts::CustomBehaviour {
    PQ_COMPONENT(Billboard)
public:
    void Update() override;
};

}  // namespace PelliquinStudio::Tools
