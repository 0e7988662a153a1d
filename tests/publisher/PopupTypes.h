#pragma once
// The engine types a module popup's template is built from: the UI components, the animator and
// its controllers. Module popup tests register them after the fixture's reset.
#include "engine/data/AssetTypeRegistry.h"
#include "engine/media/MediaRegistration.h"
#include "engine/ui/UiComponents.h"

namespace ModuleTesting {

inline void RegisterPopupTypes() {
    Engine::RegisterUiComponents();
    Engine::RegisterMediaComponents();
    Engine::AssetTypeRegistry::Register<Engine::AnimatorController>();
}

}  // namespace ModuleTesting
