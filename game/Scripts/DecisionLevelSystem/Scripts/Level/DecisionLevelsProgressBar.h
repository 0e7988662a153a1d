#pragma once
// The decision level's step marks: one bar per level length (entry n for levels of n + 1 steps),
// each with one mark image per step, shown step by step with the right or the wrong picture of
// its step. The level drives it. An entry, image or picture that is missing is skipped with a
// warning rather than read out of range. Main thread.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/media/RuntimeState.h"
#include "engine/ui/Image.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionsLevelBase;

struct BarData {
    Engine::Ref<Engine::GameObject> barObject;
    // One per step, in step order; templates author them hidden.
    std::vector<Engine::Ref<Engine::Image>> progressImages;

    // Shows the images of the steps before `stepIndex`; the others stay as they are.
    void ActiveStepImage(int stepIndex) const;
    Engine::Image* ImageAt(int stepIndex) const;

    void Reflect(Engine::Visitor& v) {
        v.Field("barObject", barObject);
        v.Field("progressImages", progressImages);
    }
};

class DecisionLevelsProgressBar : public Engine::Component {
    PQ_COMPONENT(DecisionLevelsProgressBar)
public:
    static constexpr float kPulseScale = 0.1f;
    static constexpr float kPulseDuration = 0.15f;

    std::vector<Scripts::BarData> barData;

    const std::vector<Scripts::BarData>& BarData() const { return barData; }
    // Hides every bar and shows bar `stepIndex` (the level passes its step count - 1).
    void Init(DecisionsLevelBase* levelBase, int stepIndex);
    // The current step's mark with its right or wrong picture, pulsed once.
    void SetMarkSprite(bool isCorrect);
    // Hides the current step's mark again (a second chance).
    void ResetMarkSprite();

    void Reflect(Engine::Visitor& v) override { v.Field("barData", barData); }

private:
    // The level's bar; null (with a warning) when the template has none for its length.
    const Scripts::BarData* CurrentBar() const;

    struct Run {
        Engine::Ref<DecisionsLevelBase> levelBase;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
