#pragma once
// The hard-level offer at a level's end: a header, a play control (with a video badge when the
// hard level costs a rewarded video) and a no-thanks control. Content binds the controls to the
// level flow: play to "BossLevelSelected" with false, no thanks to "ContinueToNextLevel". Lives
// inside the finish panel, which initializes it and sets its badge.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class BossLevelOfferPanel : public UIPanel {
    PQ_COMPONENT(BossLevelOfferPanel)
public:
    static constexpr const char* kPlayKey = "LET'S PLAY";
    static constexpr const char* kNoThanksKey = "NO_THANKS";
    static constexpr const char* kHeaderKey = "HARD LEVEL";

    Engine::Ref<Engine::Image> _rewardedVideoIcon;
    Engine::Ref<Engine::Text> _playButtonText;
    Engine::Ref<Engine::Text> _noThanksButtonText;
    Engine::Ref<Engine::Text> _hardLevelHeaderText;

    using UIPanel::Initialize;
    void Initialize(Scripts::UIManager* uiManager) override;
    void ChangeTextLanguage() override;
    // The video badge shows exactly when the hard level is played through a rewarded video.
    void PopulateView(bool isRewardedActive);

    void Reflect(Engine::Visitor& v) override {
        v.Field("_rewardedVideoIcon", _rewardedVideoIcon);
        v.Field("_playButtonText", _playButtonText);
        v.Field("_noThanksButtonText", _noThanksButtonText);
        v.Field("_hardLevelHeaderText", _hardLevelHeaderText);
    }

protected:
    void OnDestroy() override;
};

}  // namespace PelliquinStudio::Scripts
