/*
 * Numbers engine worlds from a process-wide atomic counter, keeping the number in a service of the
 * world itself.
 */
#include "publisher/framework/WorldGeneration.h"

#include <atomic>

#include "engine/core/World.h"

namespace OrvendellGames::Tinkwell {
namespace {

// Starts at 1 because Current() returns 0 for no world.
std::atomic<uint64_t> gNext{1};

struct GenerationMark final : Engine::WorldService {
    explicit GenerationMark(Engine::World&) : Id(gNext.fetch_add(1)) {}
    uint64_t Id;
};

}  // namespace

uint64_t WorldGeneration::Current() {
    Engine::World* w = Engine::World::Current();
    return w ? w->Service<GenerationMark>().Id : 0;
}

}  // namespace OrvendellGames::Tinkwell
