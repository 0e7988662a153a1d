#pragma once
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapTriggerUtility.h"

// A difference's trigger: the spot's button in each picture. Its first accepted click makes both
// inert, so the difference is found once.
class FindDifferencesTriggerUtility : public PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::TapTriggerBase {
    PQ_COMPONENT(FindDifferencesTriggerUtility)
public:
    Engine::Ref<Engine::Button> _findDifferenceTapButton;
    Engine::Ref<Engine::Button> _findDifferenceTwinButton;

    Engine::Button* FindDifferenceTapButton() const { return _findDifferenceTapButton.Get(); }
    Engine::Button* FindDifferenceTapButton2() const { return _findDifferenceTwinButton.Get(); }

    void Reflect(Engine::Visitor& v) override {
        v.Field("_findDifferenceTapButton", _findDifferenceTapButton);
        v.Field("_findDifferenceTwinButton", _findDifferenceTwinButton);
    }

protected:
    void Accepted() override;
};
