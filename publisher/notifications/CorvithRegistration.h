#pragma once
// What the notification module makes known: its push token to analytics (the attribution
// service's device-token seam) and its load-time hook (before the first scene), which registers
// its configuration with remote configuration and starts it when the asset says so.
// Only the boot calls it, once, with the other modules' hooks.
namespace OrvendellGames::CorvithModule {
void RegisterCorvith();
}
