#pragma once
// A level's record of names, prompt and look, authored with the level.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/media/SkeletonAnimation.h"
#include "game/Scripts/Data/AudioUtility.h"
#include "game/Scripts/Utilities/MechanicType.h"

namespace PelliquinStudio::Scripts::Data {

struct LevelBehaviourData {
    std::string LevelName;    // not read by the game
    std::string LevelPrompt;  // not read by the game
    Engine::Color LevelBackgroundColor;
    // The level's base skeleton: its last animation is the finish.
    Engine::Ref<Engine::SkeletonAnimation> LevelSkeletonAnimation;
    // Chooses the erase base mechanic and the HUD's mechanic bar.
    Utilities::MechanicType LevelMechanicType = Utilities::MechanicType::None;
    std::vector<AudioUtility> LevelAudioSources;
    // The localization key of the prompt the HUD shows.
    std::string PromptLocalizationTextKey;
    std::string LevelNameKey;  // not read by the game

    LevelBehaviourData() = default;
    LevelBehaviourData(std::string levelName, std::string levelPrompt, Engine::Color backgroundColor,
                       Engine::Ref<Engine::SkeletonAnimation> skeleton, Utilities::MechanicType mechanicType,
                       std::vector<AudioUtility> audioSources, std::string promptKey)
        : LevelName(std::move(levelName)), LevelPrompt(std::move(levelPrompt)), LevelBackgroundColor(backgroundColor),
          LevelSkeletonAnimation(std::move(skeleton)), LevelMechanicType(mechanicType),
          LevelAudioSources(std::move(audioSources)), PromptLocalizationTextKey(std::move(promptKey)) {}

    void Reflect(Engine::Visitor& v) {
        v.Field("LevelName", LevelName);
        v.Field("LevelPrompt", LevelPrompt);
        v.Field("LevelBackgroundColor", LevelBackgroundColor);
        v.Field("LevelSkeletonAnimation", LevelSkeletonAnimation);
        v.Field("LevelMechanicType", LevelMechanicType);
        v.Field("LevelAudioSources", LevelAudioSources);
        v.Field("PromptLocalizationTextKey", PromptLocalizationTextKey);
        v.Field("LevelNameKey", LevelNameKey);
    }
};

}  // namespace PelliquinStudio::Scripts::Data
