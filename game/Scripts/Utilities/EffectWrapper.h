#pragma once
// Found-object feedback for hidden-object and find-the-difference levels: red circles on the
// spots of a found group, a star that flies to the star counter, and a found-object icon that
// flies to its slot. Each group gives its feedback once. Main thread.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/media/RuntimeState.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"

namespace PelliquinStudio::Scripts {
class LevelBehaviour;
}

namespace PelliquinStudio::Scripts::Utilities {

using MechanicUtilities::BaseMechanic;

// Mechanics that count as one find (the two spots of one difference).
struct MechanicsGroups {
    std::vector<Engine::Ref<MechanicUtilities::BaseMechanic>> BaseMechanic;

    void Reflect(Engine::Visitor& v) { v.Field("BaseMechanic", BaseMechanic); }
};

class EffectWrapper : public Engine::Component {
    PQ_COMPONENT(EffectWrapper)
public:
    static constexpr float kIconFlightTime = 1.5f;
    static constexpr float kStarLinger = 0.5f;

    bool IsHiddenLevel = false;
    bool IsFindDifferenceLevel = false;
    int _findableObjectCount = 0;
    Engine::Ref<Engine::SpriteRenderer> _redCircleTemplate;
    Engine::Ref<Engine::SpriteRenderer> _starTemplate;
    Engine::Ref<Engine::Transform> _starSlot;
    // Group g's icon flies to slot g.
    std::vector<Engine::Ref<Engine::Transform>> _objectFoundSlotList;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> _objectFoundSpriteList;
    std::vector<MechanicsGroups> _mechanicGroups;
    Engine::Ref<Engine::Text> _starPanelText;
    float _starTemplateToSlotTime = 1;
    Engine::Ref<Engine::ParticleSystem> _starTrail;  // not used

    int EarnedStarCount() const { return _run->earnedStarCount; }
    int DifferenceFound() const { return _run->differenceFound; }
    // "earned/findable", as the star label shows it.
    std::string StarCounterText() const;

    void Initialize(Scripts::LevelBehaviour* levelBehaviour);
    void PlayMechanicSuccessEffect(BaseMechanic* mechanic);

    void Reflect(Engine::Visitor& v) override {
        v.Field("IsHiddenLevel", IsHiddenLevel);
        v.Field("IsFindDifferenceLevel", IsFindDifferenceLevel);
        v.Field("_findableObjectCount", _findableObjectCount);
        v.Field("_redCircleTemplate", _redCircleTemplate);
        v.Field("_starTemplate", _starTemplate);
        v.Field("_starSlot", _starSlot);
        v.Field("_objectFoundSlotList", _objectFoundSlotList);
        v.Field("_objectFoundSpriteList", _objectFoundSpriteList);
        v.Field("_mechanicGroups", _mechanicGroups);
        v.Field("_starPanelText", _starPanelText);
        v.Field("_starTemplateToSlotTime", _starTemplateToSlotTime);
        v.Field("_starTrail", _starTrail);
    }

private:
    void ShowStarCounter();
    void GroupFound(size_t group, const MechanicsGroups& members, BaseMechanic* mechanic);
    Engine::GameObject* CopyAt(const Engine::SpriteRenderer* original, Engine::Vector3 position);

    struct Run {
        Engine::Ref<Scripts::LevelBehaviour> levelBehaviour;
        int earnedStarCount = 0;
        int differenceFound = 0;  // counted, not read
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts::Utilities
