#pragma once
// The device's network reachability. Both the short and the engine's long names are offered;
// the long ones are what the value's name reads.
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Reflect.h"

namespace OrvendellGames::Tinkwell::Managers {

enum class Reachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
    ReachableViaCarrierData = ReachableViaCarrierDataNetwork,
    ReachableViaLocalArea = ReachableViaLocalAreaNetwork,
};

inline Reachability FromEngine(Engine::NetworkReachability r) { return static_cast<Reachability>(static_cast<int32_t>(r)); }

}  // namespace OrvendellGames::Tinkwell::Managers

PQ_ENUM_NAMES(OrvendellGames::Tinkwell::Managers::Reachability, {"NotReachable", 0},
              {"ReachableViaCarrierDataNetwork", 1}, {"ReachableViaLocalAreaNetwork", 2});
