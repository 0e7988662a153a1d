/*
 * Runs a routine that launches one sprite per step, each carried by its own tween whose completion
 * reports the arrival and destroys the sprite.
 */
#include "game/Tools/FloatingSprites.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"

namespace PelliquinStudio::Tools {

void FloatingSprites::StartFloatingSprites() {
    // Cleared before the running check, so a start during a stream adds no sprites but lets the
    // next arrival raise the event again.
    _run->firstSent = false;
    if (_run->stream.IsRunning()) return;
    _run->stream = Engine::StartRoutine(this, Stream());
}

Engine::Routine FloatingSprites::Stream() {
    for (int i = 0; i < kSpriteCount; ++i) {
        Launch();
        co_await Engine::WaitForSeconds(kInterval);
    }
}

void FloatingSprites::Launch() {
    Engine::GameObject* model = _spriteTemplate ? _spriteTemplate->Root() : nullptr;
    Engine::Transform* goal = _endPos.Get();
    if (!model || !goal) {
        Engine::Log::Error("FloatingSprites: the sprite template or the goal is missing", this);
        return;
    }
    Engine::GameObject* sprite = Engine::Instantiate(model, _parentTransform.Get());
    if (!sprite) return;
    sprite->transform()->SetPosition(transform()->position());
    sprite->transform()->SetRotation(Engine::Quaternion::identity());
    Engine::Ref<FloatingSprites> self(this);
    Engine::Ref<Engine::GameObject> flying(sprite);
    // The goal's position is read once, at launch. The callback holds Refs, not raw pointers,
    // because the owner may be gone before the flight ends.
    Engine::DOMove(sprite->transform(), goal->position(), kFlightSeconds).OnComplete([self, flying] {
        if (FloatingSprites* owner = self.Get()) owner->Arrived();
        Engine::Destroy(flying.Get());
    });
}

void FloatingSprites::Arrived() {
    if (_run->firstSent) return;
    _run->firstSent = true;
    OnFirstSpriteReachedGoal.Raise();
}

}  // namespace PelliquinStudio::Tools
