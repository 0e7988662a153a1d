#pragma once
// What the start-up sequencer makes known: its component type, start-up tracking's hooks (the
// start stamp in the earliest phase, the module's own after the first scene) and, before the
// first scene, the sequencer's configuration handed to remote configuration. Only the boot calls
// it, once, after every module's registration.
namespace OrvendellGames::GameUtilities {
void RegisterStartup();
}
