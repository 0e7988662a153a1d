#pragma once
// The game's analytics glue: the level flow's and the level loader's signals become analytics
// events for the analytics back end and, for most of them, attribution events, both sent through
// the analytics module's services (a service that is not registered is skipped). Events:
//   main-series start, finish and hint   attribution "level<N>_start|_complete|_hint" first, then
//                                        "Level_Start|Level_Complete|Hint_Used" with "Level" = N
//   special-level start, finish, hint    "special_level_chapter_started|_complete", "special_level_hint_used"
//                                        with "SpecialLevel_" = "c_i", then the attribution event
//   hard-level start, finish, hint       "hard_level_started|_completed|_hint_used" with "HardLevel_" = "h",
//                                        then the attribution event
//   the fallback level loaded or failed  "Resources_Level_Tried_To_Load|_Failed_To_Load" with "Level" = N
// N is the saved level number when the signal arrives. It keeps no state. Main thread.
#include <string>

#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class AnalyticsManager : public CustomBehaviour {
    PQ_COMPONENT(AnalyticsManager)
public:
    using CustomBehaviour::Initialize;
    // The base initializer, then the level flow's nine signals and the level loader's two.
    void Initialize(GameManager* gameManager) override;

    void LevelStarted();
    void LevelFinished();
    void HintUsed();
    void SpecialLevelStarted(int firstIndex, int secondIndex);
    void SpecialLevelFinished(int firstIndex, int secondIndex);
    void SpecialLevelHintUsed(int firstIndex, int secondIndex);
    void HardLevelStarted(int index);
    void HardLevelFinished(int index);
    void HardLevelHintUsed(int index);
    // The two numbers are the current and the instantiated level; only the saved one is sent.
    void ResourcesLevelTriedToLoad(int currentLevelId, int instantiatedLevel);
    void ResourcesLevelFailedToLoad(int currentLevelId, int instantiatedLevel);

    // The attribution event: the name's general token in the analytics module's event table (the
    // name itself when the table lacks it), sent with no parameters when not empty.
    void TrackEventAdjust(const std::string& eventName);
    // The analytics event with "SpecialLevel_" = "<first>_<second>".
    void TrackEventFirebase(const std::string& eventName, int first, int second);
    // The analytics event with "HardLevel_" = the index as text.
    void TrackEventFirebase(const std::string& eventName, int index);
    // The analytics event with "Level" = the saved level number, or with no parameters.
    void TrackEventFirebase(const std::string& eventName, bool isWithParameter);

protected:
    void OnDestroy() override;

private:
    void Subscribe(bool subscribe);
};

}  // namespace PelliquinStudio::Scripts
