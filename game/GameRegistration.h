#pragma once
// What the game adds to the boot: every game component type (so content can name it), the game's
// asset types, and the load hook that puts the game's debug options on the debug panel. Called
// once per boot by app/boot, after the engine's and the modules' own registrations.
namespace PelliquinStudio {

void RegisterGame();

}  // namespace PelliquinStudio
