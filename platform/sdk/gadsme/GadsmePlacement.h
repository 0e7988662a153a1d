#pragma once
// A placement of the in-game advertising client: a surface in the scene on which the client
// shows an advertiser's creative (its banner and video surfaces, GadsmePlacementSurface.h), found
// through its mesh component (GadsmeMeshSerializer). Interact opens the advertiser's content
// through the client. With click interaction on, a UI click on the placement's graphics
// interacts by itself while the client's automatic interaction is on
// (GadsmeSDK::SetAutoInteraction).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventHandlers.h"

namespace Platform::Sdk {

class GadsmePlacement : public Engine::Component, public Engine::IPointerClickHandler {
    PQ_COMPONENT(GadsmePlacement)
public:
    // The placement's id in the advertising service; the unit the client's plans are keyed by.
    std::string placementId;
    bool clickInteraction = true;

    void Interact();
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("placementId", placementId);
        v.Field("clickInteraction", clickInteraction);
    }
};

// The placement's surface mesh: content reaches the placement's object, scale and switches
// through it.
class GadsmeMeshSerializer : public Engine::Component {
    PQ_COMPONENT(GadsmeMeshSerializer)
public:
    // The placement on the same object; null when there is none.
    GadsmePlacement* Placement() const { return GetComponent<GadsmePlacement>(); }
};

}  // namespace Platform::Sdk
