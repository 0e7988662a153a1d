/*
 * Sets up a level's mechanics and reacts to their success reports. Initialize subscribes
 * CheckMechanicsCompleted to the listed mechanics, and that handler updates the hint, advances the
 * order index, starts timed activations and finally raises the completion event. The list, the
 * order index and the mechanics' own success flags are the state behind these decisions.
 * EraseMechanicCheck is a separate query that also changes the erase covers when it passes.
 */
#include "game/Scripts/Utilities/MechanicWrapper.h"

#include "engine/core/Transform.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/HintBehaviour.h"
#include "game/Scripts/Utilities/AnimationWrapper.h"
#include "game/Scripts/Utilities/MechanicUtilities/EraseMechanic.h"
#include "game/scratchsurface/EraseProgress.h"
#include "game/scratchsurface/ScratchCard.h"
#include "game/scratchsurface/ScratchCardManager.h"

namespace PelliquinStudio::Scripts::Utilities {

namespace {
void SetObjectActive(BaseMechanic* mechanic, bool active) {
    if (mechanic) mechanic->gameObject()->SetActive(active);
}
}  // namespace

Scripts::LevelBehaviour* MechanicWrapper::LevelBehaviour() const { return _levelBehaviour.Get(); }

BaseMechanic* MechanicWrapper::MechanicAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_multiMechanics.size())) return nullptr;
    return _multiMechanics[static_cast<size_t>(index)].Get();
}

bool MechanicWrapper::HasUnsolvedMechanic() const {
    // Decoys and empty references do not count, so a list without real mechanics is already
    // solved.
    for (const auto& ref : _multiMechanics)
        if (const BaseMechanic* m = ref.Get(); m && !m->IsFakeMechanic() && !m->IsMechanicSucceed()) return true;
    return false;
}

void MechanicWrapper::Initialize(Scripts::LevelBehaviour* levelBehaviour) {
    _levelBehaviour = Engine::Ref<Scripts::LevelBehaviour>(levelBehaviour);
    for (const auto& ref : _multiMechanics) {
        BaseMechanic* mechanic = ref.Get();
        if (!mechanic) continue;
        mechanic->Initialize(this);
        mechanic->OnMechanicSuccess.Add(this, &MechanicWrapper::CheckMechanicsCompleted);
    }
    if (_mechanicOrderType != MechanicOrderType::InOrder) return;
    // Hiding comes after the loop above, so the mechanics are initialized and heard before their
    // objects go inactive.
    for (const auto& ref : _multiMechanics) SetObjectActive(ref.Get(), false);
    SetObjectActive(MechanicAt(0), true);
}

void MechanicWrapper::CheckMechanicsCompleted(BaseMechanic* mechanic) {
    Scripts::LevelBehaviour* level = _levelBehaviour.Get();
    for (const auto& ref : _multiMechanics) {
        BaseMechanic* next = ref.Get();
        // The hint goes to the first unsolved real mechanic in list order, which in a free level
        // need not follow the one that reported.
        if (!next || next->IsFakeMechanic() || next->IsMechanicSucceed()) continue;
        if (level) {
            level->HintModule(next->GetRelatedHintModule());
            if (Controllers::HintBehaviour* hint = level->HintBehaviour())
                hint->ResetHintSpriteRenderer(next->transform()->position());
        }
        break;
    }
    // Counts reports, decoys included. With three ordered mechanics the first report makes it 1
    // and starts entry 1; the third makes it 3, which is past the list, so nothing is activated.
    ++_mechanicOrderIndex;
    if (_mechanicOrderIndex < static_cast<int>(_multiMechanics.size()) && _mechanicOrderType == MechanicOrderType::InOrder)
        Engine::StartRoutine(this, ActivateNextMechanic(_mechanicOrderIndex));
    // Raised before the completion test, so listeners also hear about the report that finishes the
    // list.
    OnMechanicCheckCompleted.Raise(mechanic);
    if (HasUnsolvedMechanic()) return;
    for (const auto& ref : _multiMechanics)
        if (BaseMechanic* m = ref.Get(); m && m->IsMechanicObjectDestroyedAfterLevelCompleted())
            Engine::StartRoutine(this, FakeMechanicDestroyCo(ref));
    if (Engine::GameObject* object = _objectToDeactiveAfterMultiMechSuccess.Get()) object->SetActive(false);
    OnMechanicsCompleted.Raise();
}

Engine::Routine MechanicWrapper::ActivateNextMechanic(int index) {
    const auto& datas = _mechanicContainer.MechanicDatas;
    // An index without an activation entry counts as not immediate and waits for the animation.
    const bool immediate = index < static_cast<int>(datas.size()) && datas[static_cast<size_t>(index)].IsWaitingToActivation;
    float wait = 0;
    if (!immediate)
        if (const Scripts::LevelBehaviour* level = _levelBehaviour.Get())
            if (const AnimationWrapper* animation = level->AnimationWrapper()) wait = animation->CurrentAnimationDuration();
    // The wait stays 0 for an immediate entry and also when the level or its animation wrapper is
    // missing.
    co_await Engine::WaitForSeconds(wait);
    SetObjectActive(MechanicAt(index), true);
}

// Deactivates the object rather than destroying it. The delay is a number of frames, and a
// fraction rounds up: 2.5 waits three frames. The mechanic is looked up again afterwards because
// it may be gone by then.
Engine::Routine MechanicWrapper::FakeMechanicDestroyCo(Engine::Ref<BaseMechanic> mechanic) {
    const float frames = mechanic ? mechanic->FakeMechanicObjectDestroyDelay() : 0;
    for (int i = 0; i < frames; ++i) co_await Engine::EndOfFrame{};
    SetObjectActive(mechanic.Get(), false);
}

bool MechanicWrapper::EraseMechanicCheck() {
    std::vector<MechanicUtilities::EraseMechanic*> real, decoys;
    for (const auto& ref : _multiMechanics) {
        BaseMechanic* mechanic = ref.Get();
        if (!mechanic || mechanic->GetMechanicType() != MechanicType::Erase) continue;
        auto* erase = dynamic_cast<MechanicUtilities::EraseMechanic*>(mechanic);
        if (!erase) continue;
        (erase->GetIsFakeEraseValue() ? decoys : real).push_back(erase);
    }
    auto erased = [](const MechanicUtilities::EraseMechanic* m) {
        const ::EraseProgress* progress = m->EraseProgress();
        // Missing progress reads as 0, which fails a real cover but lets a decoy pass.
        return progress ? progress->currentProgress : 0.0f;
    };
    // Both loops finish before anything is changed. With real covers at 0.90 and 0.80 the second
    // one fails the check, and the first is left as it was.
    for (const auto* m : real)
        if (erased(m) < MechanicUtilities::EraseMechanic::kEraseLimit) return false;
    for (const auto* m : decoys)
        if (erased(m) >= MechanicUtilities::EraseMechanic::kFakeEraseLimit) return false;
    // Every real cover goes, not only the first: one left would be covered again after the release.
    for (auto* m : real) {
        m->IsErasingCompleted(true);
        const ::ScratchCardManager* manager = m->ScratchCardManager();
        if (ScratchCard* card = manager ? manager->Card.Get() : nullptr) card->FillInstantly();
    }
    return true;
}

void MechanicWrapper::PopulateDatas() {
    // Entries are appended, so the container must be empty beforehand for entry i to match
    // mechanic i.
    for (size_t i = 0; i < _multiMechanics.size(); ++i) _mechanicContainer.MechanicDatas.push_back(MechanicDatas{});
}

void MechanicWrapper::OnDestroy() {
    // Mechanics may outlive the wrapper, so their reports must stop reaching it here.
    for (const auto& ref : _multiMechanics)
        if (BaseMechanic* mechanic = ref.Get()) mechanic->OnMechanicSuccess.Remove(this, &MechanicWrapper::CheckMechanicsCompleted);
}

}  // namespace PelliquinStudio::Scripts::Utilities
