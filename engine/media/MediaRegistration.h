#pragma once
// Makes the media types known to content: call once at start-up (and in tests that load content).
namespace Engine {

// AudioSource, VideoPlayer, Animator, SkeletonAnimation.
void RegisterMediaComponents();
// AudioClip, SkeletonData and AnimatorController, loaded from JSON by Resources.
void RegisterMediaAssetTypes();

}  // namespace Engine
