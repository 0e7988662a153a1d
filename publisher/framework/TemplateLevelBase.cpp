/*
 * Loading and unloading both finish in BehaviourBase, not where they begin. Load stores its
 * callback and instantiates the template, and setting a behaviour then raises Loaded. Unload
 * stores its callback and destroys the behaviour's object, and LeftBy turns the departure into
 * UnLoaded.
 */
#include "publisher/framework/TemplateLevelBase.h"

#include "engine/core/World.h"
#include "publisher/framework/LevelUtility.h"

namespace OrvendellGames::GameUtilities::Models {

bool TemplateLevelBase::Load(Callback onLoaded, Callback onLoading) {
    if (!_levelTemplate) {
        Utilities::LevelUtility::Logger().Error("Level template is missing; the level cannot load.");
        return false;
    }
    // Stored before Instantiate, so that a behaviour joining during that call finds the new
    // callback.
    Loaded = std::move(onLoaded);
    Raise(onLoading);
    Engine::Instantiate(_levelTemplate.Get());
    return true;
}

void TemplateLevelBase::Unload(Callback unLoaded, Callback unLoading) {
    UnLoaded = std::move(unLoaded);
    Raise(unLoading);
    if (Behaviours::LevelBehaviourBase* behaviour = _behaviour.Get()) {
        Engine::Destroy(behaviour->gameObject());
        return;
    }
    // Cleared so that a later LeftBy returns early and does not raise UnLoaded a second time.
    _joined = false;
    Raise(UnLoaded);
}

void TemplateLevelBase::BehaviourBase(Behaviours::LevelBehaviourBase* behaviour) {
    _behaviour = Engine::Ref<Behaviours::LevelBehaviourBase>(behaviour);
    _joined = behaviour != nullptr;
    Raise(behaviour ? Loaded : UnLoaded);
}

void TemplateLevelBase::LeftBy(const Behaviours::LevelBehaviourBase* behaviour) {
    // The handle of the behaviour being destroyed already reads as null.
    if (!_joined || (_behaviour && _behaviour.Get() != behaviour)) return;
    BehaviourBase(nullptr);
}

}  // namespace OrvendellGames::GameUtilities::Models
