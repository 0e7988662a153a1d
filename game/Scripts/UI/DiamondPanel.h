#pragma once
// The diamond panel: the counter, a burst of icons flying to the counter's icon and a floating
// negative amount. An animation stores the new total once, at its start; the count-up tween only
// moves the counter's text. Shown only by the icon burst.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/UI/AmountDisplay.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class DiamondPanel : public UIPanel {
    PQ_COMPONENT(DiamondPanel)
public:
    static constexpr float kCountSeconds = 1.25f;
    static constexpr int kBurstIcons = 5;
    static constexpr double kBurstInterval = 0.1;
    static constexpr float kNegRise = 100;
    static constexpr float kNegRiseSeconds = 2;

    Engine::Ref<AmountDisplay> amountDisplay;
    // Its object is copied for the flying icons.
    Engine::Ref<Engine::Image> Icon;
    // Not driven by code.
    int32_t _diamondIconText = -1;
    int32_t _diamondAddText = -1;
    Engine::Ref<Engine::Text> negDisplay;
    // The negative text's local position at initialization.
    Engine::Vector3 negDisplayIniPos;

    using UIPanel::Initialize;
    void Initialize(Scripts::UIManager* uiManager) override;
    // Stores the new total; with withTextAnim the counter counts to it over 1.25 s, else it shows
    // it at once; withIconAnim bursts the icons; a negative amount floats up.
    void PlayAnimation(int amount, bool withTextAnim, bool withIconAnim);
    // Shows the panel and bursts the icons.
    void PlayIconAnimation();
    void PlayNegAnimation(int amount);

    void Reflect(Engine::Visitor& v) override {
        v.Field("amountDisplay", amountDisplay);
        v.Field("Icon", Icon);
        v.Field("_diamondIconText", _diamondIconText);
        v.Field("_diamondAddText", _diamondAddText);
        v.Field("negDisplay", negDisplay);
    }

private:
    Engine::Routine PlayIconAnimationIe();
    Engine::Tween _countTween;
};

}  // namespace PelliquinStudio::Scripts
