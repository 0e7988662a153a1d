#pragma once
// Registers the load-time hooks of the runtime services: global events and reachability before
// the first scene, the pause state after it. The app (and tests) call this; static registration
// would be dropped by the linker.
namespace OrvendellGames::Tinkwell::Managers {

class RuntimeServices {
public:
    static void RegisterHooks();
};

}  // namespace OrvendellGames::Tinkwell::Managers
