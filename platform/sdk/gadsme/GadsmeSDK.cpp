/*
 * Runs the advertising client as one shared instance behind mostly static calls. A main camera has
 * to be set before Init, and Init has to be answered with success before Interact opens anything.
 * Recognizing a raycast hit needs neither. The camera, the started flag and the
 * automatic-interaction flag share one mutex, which the accessors take briefly and release before
 * plans are answered.
 */
#include "platform/sdk/gadsme/GadsmeSDK.h"

#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/os/UrlOpener.h"
#include "platform/sdk/gadsme/GadsmePlacement.h"
#include "platform/sdk/gadsme/GadsmePlacementSurface.h"

namespace Platform::Sdk {
namespace {

const std::string kLogPrefix = std::string(GadsmeSDK::kClientName) + " stand-in: ";

std::string ObjectName(const Engine::GameObject* go) { return go ? go->name : std::string(); }

// A member of a plan's data, when it has the type asked for; a member of another type is
// reported and read as absent.
template <class T>
std::optional<T> DataMember(const nlohmann::json& data, const char* key, const std::string& call) {
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    // Any T other than bool is tested as a string, so another type needs its own test here before
    // it is used.
    const bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
    if (!fits) {
        Engine::Log::Error(kLogPrefix + call + ": data member \"" + key + "\" has the wrong type; ignored");
        return std::nullopt;
    }
    return it->get<T>();
}

}  // namespace

GadsmeSDK& GadsmeSDK::Instance() {
    static GadsmeSDK instance;
    return instance;
}

GadsmeSDK::GadsmeSDK() : StandIn(kClientName) {}

void GadsmeSDK::SetMainCamera(Engine::Camera* camera) {
    GadsmeSDK& sdk = Instance();
    // A null camera is accepted and recorded with an empty name; a later Init then refuses to
    // start.
    sdk.Record("SetMainCamera", {{"camera", camera ? ObjectName(camera->gameObject()) : std::string()}});
    std::lock_guard lock(sdk._mutex);
    sdk._camera = camera;
}

Engine::Camera* GadsmeSDK::MainCamera() {
    GadsmeSDK& sdk = Instance();
    std::lock_guard lock(sdk._mutex);
    return sdk._camera.Get();
}

void GadsmeSDK::Init() {
    GadsmeSDK& sdk = Instance();
    Engine::Camera* camera = MainCamera();
    sdk.Record("Init", {{"camera", camera ? ObjectName(camera->gameObject()) : std::string()}});
    // Returns before the plan is consulted and leaves the started flag as it was, so the caller
    // can set a camera and call Init again.
    if (!camera) {
        Engine::Log::Error(kLogPrefix + "Init without a main camera: the placements cannot be seen; not started");
        return;
    }
    // The flag turns true only when the success answer arrives, so IsInitialized can still be
    // false right after Init returns. Capturing the instance by reference holds for a late answer
    // because it is a function-local static.
    sdk.Answer(
        "Init", [&sdk] { sdk.SetInitialized(true); },
        [](const Failure& f) {
            Engine::Log::Error(kLogPrefix + "Init failed: " + f.Error + (f.Message.empty() ? "" : " (" + f.Message + ")"));
        });
}

bool GadsmeSDK::IsInitialized() {
    GadsmeSDK& sdk = Instance();
    std::lock_guard lock(sdk._mutex);
    return sdk._initialized;
}

void GadsmeSDK::SetAutoInteraction(bool enabled) {
    GadsmeSDK& sdk = Instance();
    sdk.Record("SetAutoInteraction", {{"enabled", enabled ? "true" : "false"}});
    std::lock_guard lock(sdk._mutex);
    sdk._autoInteraction = enabled;
}

bool GadsmeSDK::AutoInteraction() {
    GadsmeSDK& sdk = Instance();
    std::lock_guard lock(sdk._mutex);
    return sdk._autoInteraction;
}

bool GadsmeSDK::IsPlacementResult(const Engine::RaycastResult& result) {
    GadsmeSDK& sdk = Instance();
    Engine::GameObject* go = result.gameObject.Get();
    sdk.Record("IsPlacementResult", {{"object", ObjectName(go)}});
    // The hit object itself must carry a banner or video surface; the placement is then looked up
    // through GetComponentInParent.
    if (!go || !go->GetComponent<GadsmePlacementSurface>()) return false;
    const GadsmePlacement* placement = go->GetComponentInParent<GadsmePlacement>();
    if (!placement) return false;
    // The caller needs its result at once, so the plan is read directly instead of being answered
    // through callbacks. Only Fail mode refuses; any other mode, even a delayed one, goes on to
    // the data. {"recognized": false} refuses too, while a value of the wrong type is logged and
    // reads as true.
    const AnswerPlan plan = sdk.AnswerFor("IsPlacementResult", placement->placementId);
    if (plan.Mode == AnswerMode::Fail) return false;
    return DataMember<bool>(plan.Data, "recognized", "IsPlacementResult").value_or(true);
}

void GadsmeSDK::Interact(const GadsmePlacement& placement) {
    // Copied because the answer may come after the placement is gone; the handlers below capture
    // this text and not the placement.
    const std::string id = placement.placementId;
    Record("Interact", {{"placement", id}});
    // IsInitialized takes the mutex itself, so it must not be held here.
    if (!IsInitialized()) {
        Engine::Log::Warning(kLogPrefix + "Interact on placement \"" + id + "\" before Init; nothing opens");
        return;
    }
    if (!placement.gameObject() || !placement.gameObject()->activeInHierarchy()) {
        Engine::Log::Warning(kLogPrefix + "Interact on placement \"" + id + "\", which is not shown; nothing opens");
        return;
    }
    AnswerPlan plan = AnswerFor("Interact", id);
    // Overrides the thread the plan names, so the address is opened on the main thread. Only this
    // local copy of the plan changes.
    plan.Thread = AnswerThread::Main;
    AnswerWith(
        std::move(plan),
        [id](const nlohmann::json& data) {
            // A missing, empty or wrongly typed "url" ends the same way: an error is logged and
            // nothing opens.
            const std::string url = DataMember<std::string>(data, "url", "Interact").value_or("");
            if (url.empty()) {
                Engine::Log::Error(kLogPrefix + "placement \"" + id + "\" has no address to open");
                return;
            }
            Os::UrlOpener::Open(url);
        },
        [id](const Failure& f) {
            Engine::Log::Warning(kLogPrefix + "placement \"" + id + "\" opened nothing: " + f.Error +
                                 (f.Message.empty() ? "" : " (" + f.Message + ")"));
        });
}

void GadsmeSDK::SetInitialized(bool initialized) {
    std::lock_guard lock(_mutex);
    _initialized = initialized;
}

void GadsmeSDK::OnReset() {
    std::lock_guard lock(_mutex);
    _camera = nullptr;
    _initialized = false;
    // Automatic interaction goes back to on, unlike the started flag, so placements answer clicks
    // by themselves again after a reset.
    _autoInteraction = true;
}

void RegisterGadsmeStandIn() {
    GadsmeSDK::Instance();
    // The banner and video kinds are registered, but not their shared surface base, which is no
    // component kind of its own. A new surface kind needs its own line here.
    Engine::ComponentRegistry::Register<GadsmePlacement>();
    Engine::ComponentRegistry::Register<GadsmeMeshSerializer>();
    Engine::ComponentRegistry::Register<GadsmePlacementBanner>();
    Engine::ComponentRegistry::Register<GadsmePlacementVideo>();
}

}  // namespace Platform::Sdk
