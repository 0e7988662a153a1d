/*
 * Turns a mechanic's success report into visible feedback for the group it belongs to. Initialize
 * subscribes to the level's mechanics; a report goes to PlayMechanicSuccessEffect, which looks up
 * the groups containing the reporter and hands each to GroupFound. That unsubscribes the reporter,
 * marks the spots, sends off the star and moves the found icon. The group's index ties it to its
 * icon and slot, so those lists must keep the order of the groups.
 */
#include "game/Scripts/Utilities/EffectWrapper.h"

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Utilities/MechanicUtilities/FindDifferenceMechanic.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/Tools/GenericTools.h"

namespace PelliquinStudio::Scripts::Utilities {

using MechanicUtilities::FindDifferenceMechanic;

std::string EffectWrapper::StarCounterText() const {
    return std::to_string(_run->earnedStarCount) + "/" + std::to_string(_findableObjectCount);
}

void EffectWrapper::ShowStarCounter() {
    if (Engine::Text* label = _starPanelText.Get()) label->text = StarCounterText();
}

void EffectWrapper::Initialize(Scripts::LevelBehaviour* levelBehaviour) {
    _run->levelBehaviour = Engine::Ref<Scripts::LevelBehaviour>(levelBehaviour);
    if (Utilities::MechanicWrapper* wrapper = levelBehaviour ? levelBehaviour->MechanicWrapper() : nullptr)
        for (const auto& ref : wrapper->MultiMechanics())
            if (BaseMechanic* mechanic = ref.Get())
                mechanic->OnMechanicSuccess.Add(this, &EffectWrapper::PlayMechanicSuccessEffect);
    // Shows the starting count, such as 0/5 with five findable objects, before anything is found.
    ShowStarCounter();
}

// The copy becomes a child of this object and is then placed in world space. A missing template
// gives null, and callers skip the step that needed it.
Engine::GameObject* EffectWrapper::CopyAt(const Engine::SpriteRenderer* original, Engine::Vector3 position) {
    if (!original) return nullptr;
    Engine::GameObject* copy = Engine::Instantiate(original->gameObject(), transform());
    if (copy) copy->transform()->SetPosition(position);
    return copy;
}

void EffectWrapper::PlayMechanicSuccessEffect(BaseMechanic* mechanic) {
    // A copy: the feedback removes listeners and may add objects.
    const std::vector<MechanicsGroups> groups = _mechanicGroups;
    // The index is passed on along with the group because it also selects the icon and slot.
    for (size_t g = 0; g < groups.size(); ++g)
        for (const auto& member : groups[g].BaseMechanic)
            if (member.Get() == mechanic) GroupFound(g, groups[g], mechanic);
}

// For a group of two live spots this draws two circles and adds 2 to differenceFound, but sends
// one star and adds 1 to earnedStarCount.
void EffectWrapper::GroupFound(size_t group, const MechanicsGroups& members, BaseMechanic* mechanic) {
    for (const auto& ref : members.BaseMechanic) {
        // The reporter (and its twin, which succeeds in the same tap) gives no second feedback.
        mechanic->OnMechanicSuccess.Remove(this, &EffectWrapper::PlayMechanicSuccessEffect);
        if (auto* difference = mechanic->GetComponent<FindDifferenceMechanic>())
            if (FindDifferenceMechanic* twin = difference->TwinMechanic())
                twin->OnMechanicSuccess.Remove(this, &EffectWrapper::PlayMechanicSuccessEffect);
        if (const BaseMechanic* spot = ref.Get()) CopyAt(_redCircleTemplate.Get(), spot->transform()->position());
        ++_run->differenceFound;
    }
    // The star and icon start from the mechanic that reported, not from the middle of the group.
    const Engine::Vector3 at = mechanic->transform()->position();
    if (Engine::GameObject* star = CopyAt(_starTemplate.Get(), at)) {
        if (const Engine::Transform* slot = _starSlot.Get())
            Engine::DOMove(star->transform(), slot->position(), _starTemplateToSlotTime);
        // The callback runs later, so it holds a reference it can check instead of a raw pointer
        // to a star that may have been destroyed by then.
        const Engine::Ref<Engine::GameObject> flying(star);
        Tools::GenericTools::Delay(
            star, [flying] {
                // With the default flight time of 1 the star is hidden after 1 + 0.5 = 1.5
                // seconds, half a second after reaching the slot.
                if (Engine::GameObject* s = flying.Get()) s->SetActive(false);
            },
            _starTemplateToSlotTime + kStarLinger);
        ++_run->earnedStarCount;
        ShowStarCounter();
    }
    if (!_objectFoundSpriteList.empty() && group < _objectFoundSpriteList.size()) {
        Engine::SpriteRenderer* icon = _objectFoundSpriteList[group].Get();
        // Switched on before it is copied, so the flying copy is taken from an active icon.
        if (icon) icon->gameObject()->SetActive(true);
        Engine::GameObject* copy = CopyAt(icon, at);
        // A group without a slot still gets its icon copy, which then stays where the find was
        // made.
        const Engine::Transform* slot = group < _objectFoundSlotList.size() ? _objectFoundSlotList[group].Get() : nullptr;
        if (copy && slot) Engine::DOMove(copy->transform(), slot->position(), kIconFlightTime);
    }
}

}  // namespace PelliquinStudio::Scripts::Utilities
