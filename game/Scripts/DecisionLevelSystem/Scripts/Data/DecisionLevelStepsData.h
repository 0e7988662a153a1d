#pragma once
// One step of a decision level and its choices, as authored in a level set. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

// What a choice is: right, wrong, or right once a rewarded video has been watched.
enum class DecisionResultType { True = 0, False = 1, Rewarded = 2 };
// A step of choices, or a step where the player dresses the character.
enum class DecisionStepType { Default = 0, Skin = 1 };
// Which skin the character wears when a step starts.
enum class SkinManipulationType { None = 0, Current = 1, Customize = 2 };
// Which text the fail panel's continue button shows.
enum class FailPromptType { None = 0, SaveHim = 1, SaveHer = 2 };

// One choice of a step.
struct DecisionData {
    DecisionResultType resultType = DecisionResultType::True;
    std::shared_ptr<Engine::Sprite> buttonSprite;
    // At a skin step: the 0-based skin this choice puts on ("Skin0" followed by SkinIndex + 1).
    int SkinIndex = 0;

    void Reflect(Engine::Visitor& v) {
        v.Field("resultType", resultType);
        v.Field("buttonSprite", buttonSprite);
        v.Field("SkinIndex", SkinIndex);
    }
};

struct DecisionLevelStepsData {
    static constexpr const char* kContinueKey = "DM_CONTINUE";
    static constexpr const char* kSaveHimKey = "LV_476";
    static constexpr const char* kSaveHerKey = "LV_413";

    DecisionStepType stepType = DecisionStepType::Default;
    SkinManipulationType skinManipulationType = SkinManipulationType::None;
    // The step's choices in button order: button i shows choice i.
    std::vector<DecisionData> decisionData;
    std::string skinNameToUse;
    FailPromptType failPromptType = FailPromptType::None;
    std::string promptString;

    // The localization key of the fail panel's continue text; set by SetFailConditionString.
    const std::string& FailConditionString() const { return _failConditionString; }
    void FailConditionString(std::string value) { _failConditionString = std::move(value); }
    // From failPromptType; a value outside the enumeration leaves the text as it was.
    void SetFailConditionString() {
        switch (failPromptType) {
            case FailPromptType::None: _failConditionString = kContinueKey; break;
            case FailPromptType::SaveHim: _failConditionString = kSaveHimKey; break;
            case FailPromptType::SaveHer: _failConditionString = kSaveHerKey; break;
        }
    }

    void Reflect(Engine::Visitor& v) {
        v.Field("FailConditionString", _failConditionString);
        v.Field("stepType", stepType);
        v.Field("skinManipulationType", skinManipulationType);
        v.Field("decisionData", decisionData);
        v.Field("skinNameToUse", skinNameToUse);
        v.Field("failPromptType", failPromptType);
        v.Field("promptString", promptString);
    }

private:
    std::string _failConditionString;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

PQ_ENUM_NAMES(PelliquinStudio::Scripts::DecisionLevelSystem::Scripts::DecisionResultType, {"True", 0}, {"False", 1},
              {"Rewarded", 2});
PQ_ENUM_NAMES(PelliquinStudio::Scripts::DecisionLevelSystem::Scripts::DecisionStepType, {"Default", 0}, {"Skin", 1});
PQ_ENUM_NAMES(PelliquinStudio::Scripts::DecisionLevelSystem::Scripts::SkinManipulationType, {"None", 0}, {"Current", 1},
              {"Customize", 2});
PQ_ENUM_NAMES(PelliquinStudio::Scripts::DecisionLevelSystem::Scripts::FailPromptType, {"None", 0}, {"SaveHim", 1},
              {"SaveHer", 2});
