/*
 * Builds a skeleton and its animation state from one shared data asset and hands the state scaled
 * game time in Update. Awake builds only when an asset is set, and Update does nothing until a
 * build has succeeded.
 */
#include "engine/media/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

bool SkeletonAnimation::Initialize(bool overwrite) {
    if (valid() && !overwrite) return true;
    if (!skeletonDataAsset) {
        Log::Error("SkeletonAnimation.Initialize: no skeleton data is set", this);
        return false;
    }
    *_run = Run{};  // the old state's entries end without events
    _run->skeleton = std::make_shared<Skeleton>(skeletonDataAsset);
    _run->state = std::make_shared<AnimationState>(skeletonDataAsset);
    // The skin must be chosen before the pose is set, as the pose draws on it; an unknown skin
    // skips both.
    if (!initialSkinName.empty() && _run->skeleton->SetSkin(initialSkinName)) _run->skeleton->SetSlotsToSetupPose();
    if (!animationName.empty()) _run->state->SetAnimation(0, animationName, loop);
    return true;
}

MeshRenderer* SkeletonAnimation::meshRenderer() {
    GameObject* go = gameObject();
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<MeshRenderer>()) return r;
    return go->AddComponent<MeshRenderer>();
}

void SkeletonAnimation::Awake() {
    if (skeletonDataAsset) Initialize(false);
}

void SkeletonAnimation::Update() {
    if (!_run->state) return;
    auto state = _run->state;  // a handler may re-initialize meanwhile
    // A negative or NaN timeScale counts as 0: with a frame of 0.02 s, 0.5 advances the state by
    // 0.01 and -1 by nothing.
    state->Update(Time::deltaTime * (timeScale > 0 ? timeScale : 0));
}

}  // namespace Engine
