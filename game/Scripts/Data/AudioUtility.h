#pragma once
// One level sound cue, authored in a level's data: a clip that sounds at a frame of the level's
// main animation (30 frames a second), for an animation slot, at most once per LoopDelay seconds.
#include <memory>

#include "engine/core/Reflect.h"
#include "engine/media/AudioClip.h"

namespace PelliquinStudio::Scripts::Data {

struct AudioUtility {
    std::shared_ptr<Engine::AudioClip> AudioClip;
    int FrameToPlay = 0;
    int AnimationSlotToPlay = 0;
    int LoopDelay = 0;

    void Reflect(Engine::Visitor& v) {
        v.Field("AudioClip", AudioClip);
        v.Field("FrameToPlay", FrameToPlay);
        v.Field("AnimationSlotToPlay", AnimationSlotToPlay);
        v.Field("LoopDelay", LoopDelay);
    }
};

}  // namespace PelliquinStudio::Scripts::Data
