/*
 * Runs one level from set-up to finish. Initialize prepares the ad placement, hint, mechanics,
 * animations and base skeleton, and listens for the mechanic wrapper's completion. Update then
 * plays the sound cues that match the animation frame. Completion reaches MechanicSuccess, which
 * locks input, picks the closing animation and has FinishAfter announce the end once it has
 * played. The state of a play sits in _run, which these steps share; the methods after LevelEnded
 * fill or adjust the level's authored data.
 */
#include "game/Scripts/Behaviours/LevelBehaviour.h"

#include <cctype>
#include <cmath>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Controllers/HintBehaviour.h"
#include "game/Scripts/Controllers/HintUtilityController.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Utilities/AdPlacement/GadsmeCustomInteraction.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "game/Scripts/Utilities/AnimationWrapper.h"
#include "game/Scripts/Utilities/EffectWrapper.h"
#include "game/Scripts/Utilities/MechanicUtilities/EraseMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/FindDifferenceMechanic.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/Scripts/Utilities/MultiStepMechanicWrapper.h"
#include "game/Tools/GenericTools.h"
#include "game/Tools/SkeletonTools.h"
#include "platform/os/Haptics.h"
#include "publisher/framework/ResetRegistry.h"

namespace PelliquinStudio::Scripts {

using Tools::GenericTools;
using Tools::SkeletonTools;
using Utilities::MechanicUtilities::BaseMechanic;

namespace {

// A float as its shortest decimal text ("-1.5").
std::string Decimal(float value) {
    // The shortest form of a float is far below 32 characters. to_chars writes no terminating
    // zero, so the string is built from the range it reports.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

void PlayHaptic(Platform::Os::HapticType type) {
    // Only the value 1 lets a haptic through; every other setting stays silent.
    if (Data::PlayerData::IsHapticsEnabled() == 1) Platform::Os::Haptics::Play(type);
}

}  // namespace

Engine::Event<float>& LevelBehaviour::OnMechanicSoundsClose() {
    // Function-local statics are built on the first call, so the event exists whenever it is first
    // asked for, and the reset is registered a single time.
    static Engine::Event<float> event;
    static const bool registered = (OrvendellGames::Tinkwell::ResetRegistry::Add([] { LevelBehaviour::ResetForTests(); }), true);
    (void)registered;
    return event;
}

namespace {
// Shared by all levels and read in Initialize, so a change reaches the levels initialized after
// it.
bool adPlacementsShown = false;
}

void LevelBehaviour::ResetForTests() {
    OnMechanicSoundsClose().Clear();
    adPlacementsShown = false;
}

void LevelBehaviour::ShowAdPlacements(bool shown) { adPlacementsShown = shown; }
bool LevelBehaviour::AdPlacementsShown() { return adPlacementsShown; }

// Can be null even after Initialize: an erase level may hold nothing but decoys, and another level
// may have no mechanic.
Utilities::MechanicUtilities::BaseMechanic* LevelBehaviour::BaseMechanic() const { return _run->baseMechanic.Get(); }
Scripts::LevelManager* LevelBehaviour::LevelManager() const { return _run->levelManager.Get(); }

void LevelBehaviour::Initialize(Scripts::LevelManager* levelManager) {
    if (Platform::Sdk::GadsmeMeshSerializer* placement = _gadsmeMeshSerializer.Get()) {
        // Holds the authored local scale, not a position. It has to be read before the zeroing
        // below, or the original size is lost.
        _run->gadsmeInitPosition = placement->transform()->localScale();
        if (Platform::Sdk::GadsmePlacement* surface = placement->Placement()) surface->clickInteraction = false;
        if (!adPlacementsShown) {
            placement->transform()->SetLocalScale(Engine::Vector3::zero());
            placement->gameObject()->SetActive(false);
        }
    }
    Engine::Log::Info(Decimal(_specialOfferPageShowDelayTime) + kOfferDelaySuffix, this);
    // Update does nothing until this is set.
    _run->levelManager = Engine::Ref<Scripts::LevelManager>(levelManager);
    // Undoes the lock that MechanicSuccess puts on input when a level is completed.
    InputController::IsInputDeactivated(false);
    if (Controllers::HintBehaviour* hint = HintBehaviour()) hint->Initialize();
    if (AudioManager* audio = AudioManager::Current()) audio->PlayVoiceOverSFX(_voiceOverAudioclip, _voiceOverSFXDelay);
    // Comes before the wrappers are handed this level, so BaseMechanic() already has its answer
    // when they start.
    ChooseBaseMechanic();
    Utilities::MechanicWrapper* wrapper = MechanicWrapper();
    if (wrapper) wrapper->Initialize(this);
    if (Utilities::AnimationWrapper* animation = AnimationWrapper()) animation->Initialize(wrapper);
    if (Utilities::EffectWrapper* effect = EffectWrapper()) effect->Initialize(this);
    // A level with no mechanic to point at starts without a hint target.
    _run->hintModule.reset();
    // The hint comes from the first entry of the wrapper's list, which need not be the base
    // mechanic chosen above. An empty first entry leaves the level without a hint module.
    if (wrapper && !wrapper->MultiMechanics().empty())
        if (Utilities::MechanicUtilities::BaseMechanic* first = wrapper->MultiMechanics().front().Get()) _run->hintModule = first->GetRelatedHintModule();
    if (wrapper) wrapper->OnMechanicsCompleted.Add(this, &LevelBehaviour::MechanicSuccess);
    _run->baseSkeletonAnimation = _levelBehaviourData.LevelSkeletonAnimation;
    if (Engine::SkeletonAnimation* skeleton = _run->baseSkeletonAnimation.Get()) {
        // The skeleton is drawn only where no sprite mask covers it, so a mask opens a hole in it.
        skeleton->maskInteraction = Engine::SpriteMaskInteraction::VisibleOutsideMask;
        if (Engine::MeshRenderer* renderer = skeleton->meshRenderer()) {
            renderer->sortingLayerName = kBaseSkeletonLayer;
            renderer->sortingOrder = kBaseSkeletonOrder;
        }
        SkeletonTools::Switch(skeleton, true, 0, true);
        _run->finishPanelDelayTime = SkeletonTools::GetLastAnimationDuration(skeleton);
    }
    // Runs after the animation wrapper's own Initialize above; the wrapper passed here may be
    // null.
    if (::MultiStepMechanicWrapper* steps = MultiStepMechanicWrapper()) steps->Initialize(AnimationWrapper());
}

void LevelBehaviour::Update() {
    if (!_run->levelManager) return;
    _run->levelSoundDelay += Engine::Time::deltaTime;
    // With no base skeleton the frame stays 5, so only cues set to frame 5 can match. A skeleton
    // without a current track counts as frame 0.
    int frame = 5;
    if (const Engine::SkeletonAnimation* base = _run->baseSkeletonAnimation.Get()) {
        const auto track = base->state() ? base->state()->GetCurrent(0) : nullptr;
        // Rounds to the nearest frame, and in the default rounding mode a half goes to the even
        // one: 12.4 and 12.5 both give 12, 13.5 gives 14.
        frame = track ? static_cast<int>(std::nearbyint(track->AnimationTime() * AudioManager::kLevelFramesPerSecond)) : 0;
    }
    const auto& cues = _levelBehaviourData.LevelAudioSources;
    for (size_t i = 0; i < cues.size(); ++i) {
        // The break ends the pass for the later cues too, so their order in the list matters. With
        // a LoopDelay of 2 and 1.5 seconds on the timer, this cue and those after it wait; a
        // LoopDelay of 0 does not hold a cue back.
        if (cues[i].LoopDelay > 0 && _run->levelSoundDelay <= cues[i].LoopDelay) break;
        if (cues[i].AnimationSlotToPlay != 0 || cues[i].FrameToPlay != frame) continue;
        if (AudioManager* audio = AudioManager::Current()) audio->PlayLevelSound(static_cast<int>(i));
        // One timer serves all cues. An animation frame can last several updates, and starting
        // again from 0 lets a cue's LoopDelay keep it from replaying in each of them.
        _run->levelSoundDelay = 0;
    }
}

void LevelBehaviour::ChooseBaseMechanic() {
    // Emptied first because the erase loop below takes a mechanic only while this is empty.
    _run->baseMechanic = {};
    if (_levelBehaviourData.LevelMechanicType == Utilities::MechanicType::Erase) {
        // An erase level starts from its first real erase mechanic (it may have none); the
        // decoys' erasers never show.
        for (Utilities::MechanicUtilities::EraseMechanic* erase : GetComponentsInChildren<Utilities::MechanicUtilities::EraseMechanic>()) {
            // The loop goes on after the pick so that later decoys are hidden as well. For a
            // decoy, real A and real B in that order, A becomes the base mechanic and the decoy's
            // eraser is switched off.
            if (erase->GetIsFakeEraseValue()) {
                if (Engine::SpriteRenderer* eraser = erase->VisualEraserSprite()) eraser->SetEnabled(false);
            } else if (!_run->baseMechanic) {
                _run->baseMechanic = Engine::Ref<Utilities::MechanicUtilities::BaseMechanic>(erase);
            }
        }
        // No fallback to other mechanic types: an erase level without a real eraser keeps an empty
        // base mechanic.
        return;
    }
    for (Utilities::MechanicUtilities::BaseMechanic* mechanic : GetComponentsInChildren<Utilities::MechanicUtilities::BaseMechanic>()) {
        _run->baseMechanic = Engine::Ref<Utilities::MechanicUtilities::BaseMechanic>(mechanic);
        break;
    }
}

void LevelBehaviour::ActivateHintOnLevel(std::function<void()> callback, bool isFreeHint) {
    // Every request is granted; the flag only marks the first level's hint and the free-hint mode.
    (void)isFreeHint;
    // Once the level is completed the request is dropped whole, and the callback does not run
    // either.
    if (_run->isLevelCompleted) return;
    _run->isHintUsed = true;
    Scripts::LevelManager* levelManager = LevelManager();
    GameManager* hub = levelManager ? levelManager->GetGameManager() : nullptr;
    // Without a level manager or hub these reports are skipped, but the hint below still starts.
    if (HintUtilityController* hints = hub ? hub->HintUtilityController.Get() : nullptr) hints->HintUsed();
    if (EventManager* events = hub ? hub->EventManager.Get() : nullptr) events->HintUsed();
    if (Controllers::HintBehaviour* hint = HintBehaviour(); hint && _run->hintModule) hint->StartHintModule(*_run->hintModule);
    // Runs even if no pointer could be shown, and before the level manager is notified.
    if (callback) callback();
    if (levelManager) levelManager->HintUsedNotif(_levelType);
}

void LevelBehaviour::MechanicSuccess() {
    // The mechanic wrapper says so again at every later report; the level ends once.
    if (_run->isLevelCompleted) return;
    // Set before anything else is called, so a report arriving during the steps below returns at
    // once.
    _run->isLevelCompleted = true;
    if (Controllers::HintBehaviour* hint = HintBehaviour()) {
        // A pointer authored on the level's own object would take the whole level with it.
        if (hint->gameObject() == gameObject())
            hint->StopHintModule();
        else
            hint->gameObject()->SetActive(false);
        hint->Dispose();
    }
    Utilities::AnimationWrapper* animation = AnimationWrapper();
    if (Engine::SkeletonAnimation* base = _run->baseSkeletonAnimation.Get()) {
        _run->lastPlayedAnimation = _run->baseSkeletonAnimation;
        if (animation) {
            animation->StopBackToIdleCo();
            // A Ref rather than the raw pointer, as the skeleton may be destroyed during the wait
            // and then reads as null instead of dangling.
            const Engine::Ref<Engine::SkeletonAnimation> held(base);
            // Waits for the same sum that FinishAfter gets below: an animation of 2 seconds and a
            // waiting time of 0.5 put both at 2.5 seconds.
            GenericTools::Delay(this, [held] { SkeletonTools::Switch(held.Get(), true, 1, false); },
                                animation->CurrentAnimationDuration() + _finalAnimationWaitingTime);
        } else {
            SkeletonTools::Switch(base, true, 1, false);
        }
    } else if (animation && !animation->AnimationDatas().empty()) {
        // With no base skeleton, the last entry of the animation list counts as the closing
        // animation.
        _run->lastPlayedAnimation = animation->AnimationDatas().back().Animaton;
    }
    _run->lastPlayedAnimationDuration = animation ? animation->CurrentAnimationDuration() : kFinishWithoutAnimation;
    const Scripts::LevelManager* levels = LevelManager();
    if (InGamePanel* hud = InGamePanel::Of(levels ? levels->GetGameManager() : nullptr)) hud->CloseHintButtonParent();
    InputController::IsInputDeactivated(true);
    // With a closing animation the waiting time is added to its duration; without one the fixed
    // delay stands alone. The flag also decides whether the finish gets its medium haptic.
    if (_run->lastPlayedAnimation)
        FinishAfter(_run->lastPlayedAnimationDuration + _finalAnimationWaitingTime, true);
    else
        FinishAfter(kFinishWithoutAnimation, false);
}

float LevelBehaviour::MechanicSoundDuration() const {
    const AudioManager* audio = AudioManager::Current();
    // Zero when there is no audio manager, so listeners still get a usable number.
    return audio ? audio->CurrentMechanicSoundDuration() : 0;
}

void LevelBehaviour::FinishAfter(float seconds, bool withAnimation) {
    // The level can be gone when the delay ends; the callback then does nothing and no finish is
    // announced.
    const Engine::Ref<LevelBehaviour> self(this);
    GenericTools::Delay(this, [self, withAnimation] {
        LevelBehaviour* level = self.Get();
        if (!level) return;
        level->LevelEnded();
        if (withAnimation) {
            // The duration is read now, not when the delay was started, so it reflects the sound
            // current at the end.
            OnMechanicSoundsClose().Raise(level->MechanicSoundDuration());
            Engine::Log::Info(kMechanicSoundsClose, level);
            PlayHaptic(Platform::Os::HapticType::MediumImpact);
        } else {
            Engine::Log::Info(kMechanicSoundsClose, level);
            OnMechanicSoundsClose().Raise(level->MechanicSoundDuration());
        }
    }, seconds);
}

void LevelBehaviour::LevelEnded() {
    PlayHaptic(Platform::Os::HapticType::Success);
    // Listeners hear this before OnMechanicSoundsClose, which FinishAfter raises next.
    OnLevelFinished.Raise();
    Engine::Log::Info(kLevelEnded, this);
}

void LevelBehaviour::PromptKey() {
    std::string digits;
    // Collects digits from the whole name, not just one run of them: "Level 12 (1)" gives "121".
    // The cast matters because isdigit is undefined for negative char values.
    for (char c : gameObject()->name)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    // The earlier key is kept when the name has no digit.
    if (digits.empty()) {
        Engine::Log::Error("PromptKey: the level's name holds no number", this);
        return;
    }
    const size_t first = digits.find_first_not_of('0');
    // Leading zeros are dropped, so "LV_007" gives "LV_7"; a name with only zeros gives "LV_0".
    _levelBehaviourData.PromptLocalizationTextKey = "LV_" + (first == std::string::npos ? "0" : digits.substr(first));
}

// Drops every capital L and V, wherever it stands, and keeps the rest: "LV_SP3" becomes "_SP3".
void LevelBehaviour::PromptKeyForSp() {
    std::string key;
    for (char c : gameObject()->name)
        if (c != 'L' && c != 'V') key += c;
    _levelBehaviourData.PromptLocalizationTextKey = key;
}

void LevelBehaviour::SetTapMechanicTag() {
    Utilities::MechanicWrapper* wrapper = MechanicWrapper();
    if (!wrapper) return;
    for (const auto& ref : wrapper->MultiMechanics()) {
        // The cast gives null for an empty reference as well as for another kind of mechanic, so
        // the trigger test below skips both.
        auto* difference = dynamic_cast<Utilities::MechanicUtilities::FindDifferenceMechanic*>(ref.Get());
        ::FindDifferencesTriggerUtility* trigger = difference ? difference->FindDifferencesTriggerUtility() : nullptr;
        if (!trigger) continue;
        for (Engine::Button* button : {trigger->FindDifferenceTapButton(), trigger->FindDifferenceTapButton2()})
            if (button) button->gameObject()->tag = "mechanic";
    }
}

void LevelBehaviour::SetLevelType() {
    // The boss flag wins when both flags are set. The type is stored, so this has to run again
    // after a flag changes.
    _levelType = _isBossLevel ? Scripts::LevelType::HardLevel
                 : _isSpecialLevel ? Scripts::LevelType::SpecialLevel
                                   : Scripts::LevelType::NormalLevel;
}

void LevelBehaviour::SetHintBehaviour(Controllers::HintBehaviour* hintBehaviour) {
    _hintBehaviour = Engine::Ref<Controllers::HintBehaviour>(hintBehaviour);
}

// Replaces both references; passing null empties that one.
void LevelBehaviour::PopulateWrappers(Utilities::MechanicWrapper* mechanicWrapper,
                                      Utilities::AnimationWrapper* animationWrapper) {
    _mechanicWrapper = Engine::Ref<Utilities::MechanicWrapper>(mechanicWrapper);
    _animationWrapper = Engine::Ref<Utilities::AnimationWrapper>(animationWrapper);
}

void LevelBehaviour::FillGadsmeMeshReference() {
    // Finding no placement clears the field, and the three placement helpers below then change
    // nothing.
    _gadsmeMeshSerializer =
        Engine::Ref<Platform::Sdk::GadsmeMeshSerializer>(GetComponentInChildren<Platform::Sdk::GadsmeMeshSerializer>(true));
}

void LevelBehaviour::AddGadsmeCustomInteraction() {
    using Utilities::AdPlacement::GadsmeCustomInteraction;
    Platform::Sdk::GadsmeMeshSerializer* placement = _gadsmeMeshSerializer.Get();
    // A second one would pass every tap on twice.
    if (placement && !placement->GetComponent<GadsmeCustomInteraction>())
        placement->gameObject()->AddComponent<GadsmeCustomInteraction>();
}

void LevelBehaviour::SetLayerOrder() {
    Platform::Sdk::GadsmeMeshSerializer* placement = _gadsmeMeshSerializer.Get();
    Utilities::AnimationWrapper* animation = AnimationWrapper();
    // Without a placement or any animation entry nothing is touched, the placement's depth
    // included.
    if (!placement || !animation || animation->AnimationDatas().empty()) return;
    if (Engine::SkeletonAnimation* skeleton = animation->AnimationDatas().front().Animaton.Get())
        if (Engine::MeshRenderer* renderer = skeleton->meshRenderer()) {
            renderer->sortingLayerName = "Movie";
            renderer->sortingOrder = 100;
        }
    // Only z is flattened; x and y keep their authored values. This happens even if the first
    // entry has no skeleton or renderer.
    Engine::Vector3 local = placement->transform()->localPosition();
    local.z = 0;
    placement->transform()->SetLocalPosition(local);
}

void LevelBehaviour::SetHintImageLayerOrder() {
    // A level without a placement keeps the pointer's authored layer. Otherwise the pointer joins
    // the layer SetLayerOrder uses, with its order within the layer unchanged.
    if (!_gadsmeMeshSerializer) return;
    Controllers::HintBehaviour* hint = HintBehaviour();
    if (Engine::SpriteRenderer* pointer = hint ? hint->HintSpriteRenderer() : nullptr) pointer->sortingLayerName = "Movie";
}

// Just these fields reach the visitor, under these names. The state in _run is left out, so the
// progress of a play is not passed on with the authored data.
void LevelBehaviour::Reflect(Engine::Visitor& v) {
    v.Field("_levelBehaviourData", _levelBehaviourData);
    v.Field("_hintBehaviour", _hintBehaviour);
    v.Field("_mechanicWrapper", _mechanicWrapper);
    v.Field("_animationWrapper", _animationWrapper);
    v.Field("_effectWrapper", _effectWrapper);
    v.Field("_multiStepMechanicWrapper", _multiStepMechanicWrapper);
    v.Field("_finalAnimationWaitingTime", _finalAnimationWaitingTime);
    v.Field("_voiceOverAudioclip", _voiceOverAudioclip);
    v.Field("_voiceOverSFXDelay", _voiceOverSFXDelay);
    v.Field("_eraserSprite", _eraserSprite);
    v.Field("_isSpecialLevel", _isSpecialLevel);
    v.Field("_isBossLevel", _isBossLevel);
    v.Field("_levelType", _levelType);
    v.Field("_specialOfferPageShowDelayTime", _specialOfferPageShowDelayTime);
    v.Field("_promptTextColor", _promptTextColor);
    v.Field("_gadsmeMeshSerializer", _gadsmeMeshSerializer);
}

}  // namespace PelliquinStudio::Scripts
