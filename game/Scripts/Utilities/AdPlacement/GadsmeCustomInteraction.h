#pragma once
// On an in-level ad placement's surface: a tap there is passed on to the placement only when it
// lands on this object's graphics, none of them is on the "UI" layer, and the advertising client
// does not take the frontmost one for a placement of its own (which it handles itself). The
// client's own tap handling is switched off on the first frame. Main thread.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "platform/sdk/gadsme/GadsmePlacement.h"

namespace PelliquinStudio::Scripts::Utilities::AdPlacement {

class GadsmeCustomInteraction : public Engine::Component, public Engine::IPointerDownHandler {
    PQ_COMPONENT(GadsmeCustomInteraction)
public:
    static constexpr std::string_view kUiLayer = "UI";
    static constexpr const char* kItem = "item : ";
    static constexpr const char* kCustom = "Custom interaction: ";

    // Whose graphics a tap is tested against: this object and those below it (the engine's event
    // system casts the ray; this keeps the hits on this object's canvas, as a graphic raycaster
    // of its own would). Taken on the first frame.
    Engine::Ref<Engine::GameObject> raycaster;
    Engine::Ref<Platform::Sdk::GadsmePlacement> Placement;
    Engine::PointerEventData pointerEventData;
    bool forwardToGadsme = true;

    // The tap at the pointer's place.
    void Click();
    void OnPointerDown(Engine::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    void TakeParts();
};

}  // namespace PelliquinStudio::Scripts::Utilities::AdPlacement
