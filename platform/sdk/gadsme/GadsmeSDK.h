#pragma once
// The in-game advertising client (Gadsme): advertisers' creatives drawn on placements inside
// the scene. Its static side, as the game calls it: the camera the placements are seen through,
// the start, a switch for its own handling of taps on placements, and the test whether a UI
// raycast result lies on one of its placements. A placement (GadsmePlacement) interacts through
// the client, which opens the advertiser's address through the OS.
//
// The control side picks the answers through the kit's plans:
//   "Init"               success: the client is initialized; Fail: it stays uninitialized and
//                        logs the plan's error; Never: it stays starting. A start without a
//                        camera is refused with an error log and no answer.
//   "Interact"           per placement id (the plan's unit): success opens the address in data
//                        {"url": "<address>"} through Platform::Os::UrlOpener; no address, or a
//                        Fail plan, opens nothing and logs why. Always answered on the main
//                        thread, where the OS opens addresses. Before Init, or on a placement
//                        that is not active, the client opens nothing and warns.
//   "IsPlacementResult"  per placement id, answered inside the call: data {"recognized": false}
//                        or a Fail plan makes the client recognize no result as its own.
// In the desktop build these come from "<simulation>/Gadsme.json" ({"calls": {...}}).
//
// Every call is recorded in order. Main thread, except that answers planned on a worker (Init)
// may arrive there.
#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RaycastResult.h"
#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

class GadsmePlacement;

class GadsmeSDK : public StandIn {
public:
    static constexpr const char* kClientName = "Gadsme";

    static GadsmeSDK& Instance();
    GadsmeSDK();

    // The camera the placements are seen through; recorded as "SetMainCamera" with the camera
    // object's name (empty for none).
    static void SetMainCamera(Engine::Camera* camera);
    static Engine::Camera* MainCamera();
    // Starts the client; see "Init" above.
    static void Init();
    static bool IsInitialized();

    // Whether the client itself makes a placement interact when it is tapped (on at start).
    // Recorded as "SetAutoInteraction" with enabled=true|false.
    static void SetAutoInteraction(bool enabled);
    static bool AutoInteraction();

    // Whether a UI raycast result lies on one of the client's placements: the result's object
    // carries a placement's banner or video surface and a placement on it or above it, and the
    // plan lets the client recognize it. Recorded with the result's object name.
    static bool IsPlacementResult(const Engine::RaycastResult& result);

    // What GadsmePlacement::Interact asks of the client.
    void Interact(const GadsmePlacement& placement);

protected:
    void OnReset() override;

private:
    void SetInitialized(bool initialized);

    mutable std::mutex _mutex;
    Engine::Ref<Engine::Camera> _camera;
    bool _initialized = false;
    bool _autoInteraction = true;
};

// Makes the client's stand-in and its component types known (StandInRegistry and
// ComponentRegistry); the boot calls it once.
void RegisterGadsmeStandIn();

}  // namespace Platform::Sdk
