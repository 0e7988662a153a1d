/*
 * Shows how far a decision level has come by switching mark images on and giving them a right or
 * wrong picture. Init stores the level and turns on the one bar that fits its length; the later
 * calls take no step number but read the level's currentStepIndex and step count at that moment.
 * The level therefore has to mark a step before it moves on to the next one, or the wrong image
 * changes.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsProgressBar.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionProgressBarAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

// Tolerates a null component or one without an object, so ImageAt results can be passed in
// unchecked.
void SetShown(Engine::Component* component, bool shown) {
    if (Engine::GameObject* go = component ? component->gameObject() : nullptr) go->SetActive(shown);
}

// The pictures of step `step` for a level of `steps` steps; null when the asset lacks them.
const BarCorrectionVisualData* StepPictures(const DecisionsLevelBase* level, int steps, int step) {
    const DecisionLevelsContainerData* container = level ? level->DecisionLevelsContainerData() : nullptr;
    const DecisionProgressBarAssetData* asset = container ? container->DecisionProgressBarAssetData() : nullptr;
    return asset ? asset->Marks(steps, step) : nullptr;
}

}  // namespace

Engine::Image* BarData::ImageAt(int stepIndex) const {
    if (stepIndex < 0 || stepIndex >= static_cast<int>(progressImages.size())) return nullptr;
    return progressImages[static_cast<size_t>(stepIndex)].Get();
}

void BarData::ActiveStepImage(int stepIndex) const {
    // With stepIndex 2 and three images this shows images 0 and 1; an index past the list stops at
    // its end.
    for (int i = 0; i < stepIndex && i < static_cast<int>(progressImages.size()); ++i) SetShown(ImageAt(i), true);
}

void DecisionLevelsProgressBar::Init(DecisionsLevelBase* levelBase, int stepIndex) {
    _run->levelBase = levelBase;
    // The bars go off before the range check, so a length without a bar leaves none showing.
    for (const Scripts::BarData& bar : barData)
        if (Engine::GameObject* go = bar.barObject.Get()) go->SetActive(false);
    if (stepIndex < 0 || stepIndex >= static_cast<int>(barData.size())) {
        Engine::Log::Warning("DecisionLevelsProgressBar: no bar for " + std::to_string(stepIndex + 1) + " steps", this);
        return;
    }
    if (Engine::GameObject* go = barData[static_cast<size_t>(stepIndex)].barObject.Get()) go->SetActive(true);
}

const Scripts::BarData* DecisionLevelsProgressBar::CurrentBar() const {
    const DecisionsLevelBase* level = _run->levelBase.Get();
    if (!level) return nullptr;
    // A four-step level uses entry 3; a level without data counts 0 steps, which gives -1 and so
    // no bar.
    const int n = level->TotalStepsCount() - 1;
    if (n < 0 || n >= static_cast<int>(barData.size())) return nullptr;
    return &barData[static_cast<size_t>(n)];
}

void DecisionLevelsProgressBar::SetMarkSprite(bool isCorrect) {
    const Scripts::BarData* bar = CurrentBar();
    if (!bar) return;
    const DecisionsLevelBase* level = _run->levelBase.Get();
    const int k = level->currentStepIndex;
    bar->ActiveStepImage(k);
    Engine::Image* image = bar->ImageAt(k);
    if (!image) {
        Engine::Log::Warning("DecisionLevelsProgressBar: no mark for step " + std::to_string(k), this);
        return;
    }
    SetShown(image, true);
    // Without pictures the mark keeps the sprite it has but is still shown and pulsed.
    if (const BarCorrectionVisualData* pictures = StepPictures(level, level->TotalStepsCount(), k))
        image->sprite = isCorrect ? pictures->correctSprite : pictures->wrongSprite;
    else
        Engine::Log::Warning("DecisionLevelsProgressBar: no pictures for step " + std::to_string(k), this);
    Engine::Transform* t = image->transform();
    // A pulse still running ends at its start scale first, so repeated marks do not grow it.
    Engine::DOKill(t, true);
    // From scale 1 this goes to 1.1 in 0.15 seconds and back in another 0.15; the target is read
    // after the kill, once the scale is back at its start.
    Engine::DOScale(t, t->localScale() + Engine::Vector3{kPulseScale, kPulseScale, kPulseScale}, kPulseDuration)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(2, Engine::LoopType::Yoyo);
}

void DecisionLevelsProgressBar::ResetMarkSprite() {
    const Scripts::BarData* bar = CurrentBar();
    if (!bar) return;
    const int k = _run->levelBase.Get()->currentStepIndex;
    bar->ActiveStepImage(k);
    SetShown(bar->ImageAt(k), false);
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
