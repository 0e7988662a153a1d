/*
 * Passes a placement's interaction to the shared client; a click does so only while both switches
 * are on.
 */
#include "platform/sdk/gadsme/GadsmePlacement.h"

#include "platform/sdk/gadsme/GadsmeSDK.h"

namespace Platform::Sdk {

void GadsmePlacement::Interact() { GadsmeSDK::Instance().Interact(*this); }

void GadsmePlacement::OnPointerClick(Engine::PointerEventData&) {
    if (clickInteraction && GadsmeSDK::AutoInteraction()) Interact();
}

}  // namespace Platform::Sdk
