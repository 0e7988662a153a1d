#pragma once
// A level made by instantiating a template whose root holds a LevelBehaviourBase. It counts as
// loaded when that behaviour has joined it, and as unloaded when the behaviour has gone.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "publisher/framework/LevelBase.h"
#include "publisher/framework/LevelBehaviourBase.h"

namespace OrvendellGames::GameUtilities::Models {

class TemplateLevelBase : public LevelBase {
public:
    explicit TemplateLevelBase(Engine::GameObject* levelTemplate = nullptr) : _levelTemplate(levelTemplate) {}

    // False (logged) without a template.
    bool Load(Callback onLoaded, Callback onLoading) override;
    // Destroys the behaviour's object; with no live behaviour, reports UnLoaded at once.
    void Unload(Callback unLoaded, Callback unLoading) override;

    Behaviours::LevelBehaviourBase* BehaviourBase() const { return _behaviour.Get(); }
    // Setting a behaviour calls Loaded; clearing it calls UnLoaded.
    void BehaviourBase(Behaviours::LevelBehaviourBase* behaviour);
    // A destroyed behaviour leaves the level, unless another one has taken its place.
    void LeftBy(const Behaviours::LevelBehaviourBase* behaviour);

private:
    Engine::Ref<Engine::GameObject> _levelTemplate;
    Engine::Ref<Behaviours::LevelBehaviourBase> _behaviour;
    bool _joined = false;
};

}  // namespace OrvendellGames::GameUtilities::Models
