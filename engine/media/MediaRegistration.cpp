/*
 * Enters the media components and asset types in two separate registries, one function for each.
 */
#include "engine/media/MediaRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/VideoPlayer.h"

namespace Engine {

void RegisterMediaComponents() {
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<VideoPlayer>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<SkeletonAnimation>();
}

// Components refer to these assets, an AudioSource to an AudioClip and an Animator to an
// AnimatorController, so content using both needs both calls.
void RegisterMediaAssetTypes() {
    AssetTypeRegistry::Register<AudioClip>();
    AssetTypeRegistry::Register<SkeletonData>();
    AssetTypeRegistry::Register<AnimatorController>();
}

}  // namespace Engine
