#pragma once
// A skeletal animation on an object: its skeleton (skin, slots) and its AnimationState, advanced
// with game time times timeScale in Update. Built from skeletonDataAsset when the component
// awakes (or by Initialize); the starting animation and skin come from the serialized fields.
// Draw order uses the object's MeshRenderer (sorting layer and order), added on first request.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/AnimationState.h"
#include "engine/media/RuntimeState.h"
#include "engine/media/Skeleton.h"
#include "engine/media/SkeletonData.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

class MeshRenderer;

class SkeletonAnimation : public Component {
    PQ_COMPONENT(SkeletonAnimation)
public:
    std::shared_ptr<SkeletonData> skeletonDataAsset;
    std::string initialSkinName;  // empty: the data's default skin
    std::string animationName;    // started on track 0 at initialization; empty for none
    bool loop = false;
    float timeScale = 1;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // Builds the skeleton and the state (again when overwrite is set). False with an error log
    // without skeleton data.
    bool Initialize(bool overwrite = false);
    bool valid() const { return _run->skeleton != nullptr; }
    // Null until initialized.
    Skeleton* skeleton() const { return _run->skeleton.get(); }
    AnimationState* state() const { return _run->state.get(); }
    // The object's MeshRenderer, added when missing; null without an object.
    MeshRenderer* meshRenderer();

    void Awake() override;
    void Update() override;

    void Reflect(Visitor& v) override {
        v.Field("skeletonDataAsset", skeletonDataAsset);
        v.Field("initialSkinName", initialSkinName);
        v.Field("animationName", animationName);
        v.Field("loop", loop);
        v.Field("timeScale", timeScale);
        v.Field("maskInteraction", maskInteraction);
    }

private:
    struct Run {
        std::shared_ptr<Skeleton> skeleton;
        std::shared_ptr<AnimationState> state;
    };
    RuntimeState<Run> _run;
};

}  // namespace Engine
