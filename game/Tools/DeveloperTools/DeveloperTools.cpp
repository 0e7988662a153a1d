/*
 * Keeps one shared manager handle and one shared drawing event for the debug shapes. The handle is
 * filled only by the create call, which first looks in the world and then makes an object; asking
 * for the instance never searches. A registered reset empties the handle and clears the listeners.
 */
#include "game/Tools/DeveloperTools/DeveloperTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "publisher/framework/ResetRegistry.h"

namespace PelliquinStudio::Tools {

namespace {
Engine::Ref<DebugShapesFromEveryWhereManager>& Held() {
    static Engine::Ref<DebugShapesFromEveryWhereManager> instance;
    // A static initializer runs once, so the reset is registered on first use of the handle and
    // not again on later calls.
    static const bool registered =
        (OrvendellGames::Tinkwell::ResetRegistry::Add([] { DebugShapesFromEveryWhereManager::ResetForTests(); }), true);
    (void)registered;
    return instance;
}
}  // namespace

Engine::Event<>& DebugShapesFromEveryWhereManager::DrawingEvent::Shared() {
    static Engine::Event<> shared;
    return shared;
}

DebugShapesFromEveryWhereManager::DrawingEvent& DebugShapesFromEveryWhereManager::Drawing() {
    static DrawingEvent drawing;
    return drawing;
}

DebugShapesFromEveryWhereManager* DebugShapesFromEveryWhereManager::Instance() { return Held().Get(); }

DebugShapesFromEveryWhereManager* DebugShapesFromEveryWhereManager::CreateInstanceIfClassInstanceNotExist() {
    // Instance() and this check see only the kept handle, so a manager already placed in the scene
    // is picked up by the search below.
    if (DebugShapesFromEveryWhereManager* kept = Held().Get()) return kept;
    DebugShapesFromEveryWhereManager* found = Engine::World::Get().FindObjectOfType<DebugShapesFromEveryWhereManager>();
    if (!found) found = Engine::GameObject::Create(kObjectName)->AddComponent<DebugShapesFromEveryWhereManager>();
    Held() = Engine::Ref<DebugShapesFromEveryWhereManager>(found);
    return found;
}

void DebugShapesFromEveryWhereManager::ResetForTests() {
    Held() = {};
    Drawing().RemoveAllListeners();
}

void DebugExtentions::DrawGreenCube(Engine::Vector3) {
    DebugShapesFromEveryWhereManager::Drawing().Add([] {});
}

void DebugExtentions::DrawRedCube(Engine::Vector3) {
    // The red cube ensures a manager exists, while the green one leaves the scene untouched.
    if (!DebugShapesFromEveryWhereManager::Instance()) DebugShapesFromEveryWhereManager::CreateInstanceIfClassInstanceNotExist();
    DebugShapesFromEveryWhereManager::Drawing().Add([] {});
}

}  // namespace PelliquinStudio::Tools
