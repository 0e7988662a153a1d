/*
 * Adds one button to the shared tap handling; Accepted is not overridden, so a tap does not
 * disable the button and can be repeated.
 */
#pragma once
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapTriggerUtility.h"

// The tap-rotate mechanic's trigger.
class TapRotateTriggerUtility : public PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::TapTriggerBase {
    PQ_COMPONENT(TapRotateTriggerUtility)
public:
    Engine::Ref<Engine::Button> _tapButton;

    Engine::Button* TapButton() const { return _tapButton.Get(); }

    void Reflect(Engine::Visitor& v) override { v.Field("_tapButton", _tapButton); }
};
