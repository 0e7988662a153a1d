#pragma once
// The triggers of the button-driven mechanics: a component that owns one or two screen buttons
// over the picture and forwards an accepted click as OnTapHappened. A click arrives as the bound
// message "OnTap" from the button (content binds it) or as a call to OnTap; while the global
// input lock is set it is dropped. A trigger knows nothing of success. Main thread.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities {

// What the three triggers share.
class TapTriggerBase : public Engine::Component {
public:
    static constexpr std::string_view kOnTap = "OnTap";

    Engine::Event<> OnTapHappened;

    // A click on the trigger's button.
    void OnTap();
    bool ReceiveMessage(std::string_view method) override;

    // Makes a trigger button inert (or live again): the engine's flag, and the game button's own.
    static void SetInteractable(Engine::Button* button, bool interactable);

protected:
    // After a click was passed on.
    virtual void Accepted() {}
};

class TapTriggerUtility : public TapTriggerBase {
    PQ_COMPONENT(TapTriggerUtility)
public:
    Engine::Ref<Engine::Button> _tapButton;

    Engine::Button* TapButton() const { return _tapButton.Get(); }

    void Reflect(Engine::Visitor& v) override { v.Field("_tapButton", _tapButton); }
};

}  // namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities
