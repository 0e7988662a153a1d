#pragma once
// The run time of one level object. When the level flow places the level it clears the input
// lock, hides the hint pointer, sets up the level's mechanics and their wrappers and takes the
// first hint target; it grants hints when asked; and once the level's mechanics have all
// succeeded it locks input, plays the finish and, after it, tells the level flow the level is
// finished. Its delayed calls belong to it: once the level is gone they never come. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/media/AudioClip.h"
#include "engine/media/RuntimeState.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "game/Scripts/Controllers/HintBehaviour.h"
#include "game/Scripts/Data/LevelBehaviourData.h"
#include "game/Scripts/Utilities/AnimationWrapper.h"
#include "game/Scripts/Utilities/EffectWrapper.h"
#include "game/Scripts/Utilities/HintUtilities/HintModule.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/Scripts/Utilities/MultiStepMechanicWrapper.h"
#include "platform/sdk/gadsme/GadsmePlacement.h"

namespace PelliquinStudio::Scripts {

class LevelManager;

// The kind of a level; Animal is a decision level.
enum class LevelType { NormalLevel = 0, SpecialLevel = 1, HardLevel = 2, Animal = 3 };

class LevelBehaviour : public Engine::Component {
    PQ_COMPONENT(LevelBehaviour)
public:
    using Hint = Utilities::HintUtilities::HintModule;

    // Without a finish animation the level ends this long after its last success.
    static constexpr float kFinishWithoutAnimation = 2.0f;
    static constexpr const char* kMechanicSoundsClose = "OnMechanicSoundsClose";
    static constexpr const char* kLevelEnded = "Level Ended";
    static constexpr const char* kOfferDelaySuffix = "_specialLevelOfferPageDelayTime ";
    // The base skeleton shows outside sprite masks, on this layer and order.
    static constexpr const char* kBaseSkeletonLayer = "Mask";
    static constexpr int kBaseSkeletonOrder = 2;

    // The finish is over; the level flow listens.
    Engine::Event<> OnLevelFinished;
    // After the finish delay, with the running mechanic sound's length: the audio closes them.
    static Engine::Event<float>& OnMechanicSoundsClose();
    Engine::Event<> OnFinishAnimationStateComplete;  // never raised

    Data::LevelBehaviourData _levelBehaviourData;
    Engine::Ref<Controllers::HintBehaviour> _hintBehaviour;
    Engine::Ref<Utilities::MechanicWrapper> _mechanicWrapper;
    Engine::Ref<Utilities::AnimationWrapper> _animationWrapper;
    Engine::Ref<Utilities::EffectWrapper> _effectWrapper;
    Engine::Ref<::MultiStepMechanicWrapper> _multiStepMechanicWrapper;
    // Extra wait after the finish animation.
    float _finalAnimationWaitingTime = 0;
    std::shared_ptr<Engine::AudioClip> _voiceOverAudioclip;
    float _voiceOverSFXDelay = 0;
    std::shared_ptr<Engine::Sprite> _eraserSprite;  // authoring input
    bool _isSpecialLevel = false;
    bool _isBossLevel = false;
    Scripts::LevelType _levelType = Scripts::LevelType::NormalLevel;
    float _specialOfferPageShowDelayTime = -1.5f;
    Engine::Color _promptTextColor{104 / 255.0f, 104 / 255.0f, 105 / 255.0f, 1};
    // The level's in-level ad placement; it stays hidden for the whole level.
    Engine::Ref<Platform::Sdk::GadsmeMeshSerializer> _gadsmeMeshSerializer;

    const Data::LevelBehaviourData& LevelBehaviourData() const { return _levelBehaviourData; }
    Controllers::HintBehaviour* HintBehaviour() const { return _hintBehaviour.Get(); }
    Utilities::MechanicWrapper* MechanicWrapper() const { return _mechanicWrapper.Get(); }
    Utilities::AnimationWrapper* AnimationWrapper() const { return _animationWrapper.Get(); }
    Utilities::EffectWrapper* EffectWrapper() const { return _effectWrapper.Get(); }
    ::MultiStepMechanicWrapper* MultiStepMechanicWrapper() const { return _multiStepMechanicWrapper.Get(); }
    float VoiceOverSFXDelay() const { return _voiceOverSFXDelay; }
    const std::shared_ptr<Engine::AudioClip>& VoiceOverAudioclip() const { return _voiceOverAudioclip; }
    bool IsSpecialLevel() const { return _isSpecialLevel; }
    bool IsBossLevel() const { return _isBossLevel; }
    Scripts::LevelType LevelType() const { return _levelType; }
    float SpecialLevelOfferPageDelayTime() const { return _specialOfferPageShowDelayTime; }
    Engine::Color PromptTextColor() const { return _promptTextColor; }
    float FinishPanelDelayTime() const { return _run->finishPanelDelayTime; }
    void FinishPanelDelayTime(float value) { _run->finishPanelDelayTime = value; }
    float LastPlayedAnimationDuration() const { return _run->lastPlayedAnimationDuration; }
    Engine::SkeletonAnimation* LastPlayedAnimation() const { return _run->lastPlayedAnimation.Get(); }
    Utilities::MechanicUtilities::BaseMechanic* BaseMechanic() const;
    // Where the hint points now; none on a level without a mechanic to point at.
    const std::optional<Hint>& HintModule() const { return _run->hintModule; }
    void HintModule(const Hint& hint) { _run->hintModule = hint; }
    Scripts::LevelManager* LevelManager() const;
    bool IsHintUsed() const { return _run->isHintUsed; }
    bool IsLevelCompleted() const { return _run->isLevelCompleted; }
    Engine::Vector3 GadsmeInitPosition() const { return _run->gadsmeInitPosition; }

    // The level flow's placement; decision levels run their own set-up instead.
    virtual void Initialize(Scripts::LevelManager* levelManager);
    // Grants a hint (hints are unlimited) unless the level has completed: notes it, raises the
    // game's hint signal, points the pointer at the hint target, calls back, and has the level
    // flow report the hint for this kind of level.
    void ActivateHintOnLevel(std::function<void()> callback, bool isFreeHint);
    // Every real mechanic has succeeded; heard once per level.
    void MechanicSuccess();
    // The end of the finish sequence.
    void LevelEnded();

    // Authoring operations (editor time; nothing calls them during play).
    // "LV_" and every decimal digit of the object's name (Level012 gives LV_12).
    void PromptKey();
    // The object's name without its "L" and "V" characters (SP3_LV2 gives SP3_2).
    void PromptKeyForSp();
    // Tags both buttons of every find-difference trigger "mechanic".
    void SetTapMechanicTag();
    void SetLevelType();
    void SetLevelData(const Data::LevelBehaviourData& data) { _levelBehaviourData = data; }
    void SetHintModule(const Hint& hint) { HintModule(hint); }
    void SetHintBehaviour(Controllers::HintBehaviour* hintBehaviour);
    void PopulateWrappers(Utilities::MechanicWrapper* mechanicWrapper, Utilities::AnimationWrapper* animationWrapper);
    void FillGadsmeMeshReference();
    // Adds the tap forwarding of the in-level ad placement to the placement's object, once.
    void AddGadsmeCustomInteraction();
    // With a placement and an animation wrapper: the first entry's skeleton draws on "Movie" at
    // order 100 and the placement's local z is 0.
    void SetLayerOrder();
    // With a placement: the hint pointer draws on "Movie".
    void SetHintImageLayerOrder();

    void Reflect(Engine::Visitor& v) override;

    static void ResetForTests();

    // Levels keep their ad placement hidden; a developer run may show it (pelliquin
    // --show-ad-placements) to see a tap there reach the advertising client.
    static void ShowAdPlacements(bool shown);
    static bool AdPlacementsShown();

protected:
    // The level's own cues: each frame after initialization, the first cue whose slot and frame
    // match the base skeleton's track (30 frames a second; frame 5 without a base skeleton) sounds
    // through the audio manager, unless a positive loop delay since the last cue has not passed.
    void Update() override;

private:
    void ChooseBaseMechanic();
    void FinishAfter(float seconds, bool withAnimation);
    float MechanicSoundDuration() const;

    struct Run {
        float finishPanelDelayTime = 0;
        Engine::Vector3 gadsmeInitPosition;
        Engine::Ref<Engine::SkeletonAnimation> baseSkeletonAnimation;
        Engine::Ref<Engine::SkeletonAnimation> lastPlayedAnimation;
        float lastPlayedAnimationDuration = 0;
        Engine::Ref<Utilities::MechanicUtilities::BaseMechanic> baseMechanic;
        std::optional<Hint> hintModule;
        Engine::Ref<Scripts::LevelManager> levelManager;
        bool isHintUsed = false;
        bool isLevelCompleted = false;
        float levelSoundDelay = 0;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts

PQ_ENUM_NAMES(PelliquinStudio::Scripts::LevelType, {"NormalLevel", 0}, {"SpecialLevel", 1}, {"HardLevel", 2}, {"Animal", 3});
