/*
 * Decides at each pointer press who handles a tap on the placement. Click casts its own ray, keeps
 * the hits that belong to this object and sets forwardToGadsme from them: true leaves the tap to
 * the advertising client, false makes this component call Interact on the placement. The object
 * and placement it works with come from TakeParts, run by Start or by a tap that arrives earlier.
 */
#include "game/Scripts/Utilities/AdPlacement/GadsmeCustomInteraction.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/EventSystem.h"
#include "platform/sdk/gadsme/GadsmeSDK.h"

namespace PelliquinStudio::Scripts::Utilities::AdPlacement {

namespace {

// Climbs from the object through its parents, so the root counts as inside itself and a null
// object as outside.
bool IsWithin(const Engine::GameObject* object, const Engine::GameObject* root) {
    for (const Engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

std::string Describe(const Engine::RaycastResult& result) {
    const Engine::GameObject* object = result.gameObject.Get();
    return "Name: " + (object ? object->name : std::string()) + ", layer: " + std::to_string(result.layer) +
           ", sortingOrder: " + std::to_string(result.sortingOrder) + ", depth: " + std::to_string(result.depth);
}

}  // namespace

void GadsmeCustomInteraction::Start() {
    Platform::Sdk::GadsmeSDK::SetAutoInteraction(false);
    TakeParts();
}

void GadsmeCustomInteraction::TakeParts() {
    raycaster = Engine::Ref<Engine::GameObject>(gameObject());
    Placement = Engine::Ref<Platform::Sdk::GadsmePlacement>(GetComponent<Platform::Sdk::GadsmePlacement>());
}

// The event's own data is not used; Click reads the pointer position from Input.
void GadsmeCustomInteraction::OnPointerDown(Engine::PointerEventData&) { Click(); }

void GadsmeCustomInteraction::Click() {
    // Pointer events come before a new object's first frame: a tap then would find no graphics.
    if (!raycaster) TakeParts();
    // Set afresh for each tap: a false left from the last one would make the next call Interact
    // even if it hit nothing.
    forwardToGadsme = true;
    pointerEventData = Engine::PointerEventData{};
    pointerEventData.position = Engine::Input::mousePosition();
    std::vector<Engine::RaycastResult> results;
    // Hits are kept in the order the event system gives them, so the first one left is this
    // object's frontmost. Without an event system the list stays empty and Interact is not called.
    if (Engine::EventSystem* events = Engine::EventSystem::current())
        for (const Engine::RaycastResult& hit : events->RaycastAll(pointerEventData.position))
            if (IsWithin(hit.gameObject.Get(), raycaster.Get())) results.push_back(hit);
    for (const Engine::RaycastResult& hit : results)
        Engine::Log::Info(kItem + (hit.gameObject ? hit.gameObject->name : std::string()), this);
    const int ui = Engine::LayerMask::NameToLayer(kUiLayer);
    // One hit on the UI layer is enough, even behind others: if that layer is 5, hits on layers 0
    // and 5 block the custom interaction.
    const bool onUi = std::any_of(results.begin(), results.end(), [ui](const Engine::RaycastResult& r) { return r.layer == ui; });
    // The empty test must stay first, because front() on an empty vector is undefined.
    if (!results.empty() && !onUi && !Platform::Sdk::GadsmeSDK::IsPlacementResult(results.front())) {
        forwardToGadsme = false;
        Engine::Log::Info(kCustom + Describe(results.front()), this);
    }
    if (!forwardToGadsme)
        if (Platform::Sdk::GadsmePlacement* placement = Placement.Get()) placement->Interact();
}

}  // namespace PelliquinStudio::Scripts::Utilities::AdPlacement
