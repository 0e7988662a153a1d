#pragma once
// The component at the root of a template level. Created, it becomes the behaviour of the
// current level when that is a template level, then initializes; destroyed, it disposes and
// leaves the level, which reports the level unloaded.
#include <memory>

#include "engine/core/Component.h"

namespace OrvendellGames::GameUtilities::Models {
class TemplateLevelBase;
}

namespace OrvendellGames::GameUtilities::Behaviours {

class LevelBehaviourBase : public Engine::Component {
    PQ_COMPONENT(LevelBehaviourBase)
public:
    virtual void Initialize() {}
    virtual void Dispose() {}

    void Awake() override;
    void OnDestroy() override;

private:
    std::weak_ptr<Models::TemplateLevelBase> _level;
};

}  // namespace OrvendellGames::GameUtilities::Behaviours
