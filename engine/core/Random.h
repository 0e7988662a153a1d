#pragma once
// The game's pseudo-random numbers: one generator per world, so a seed set with InitState replays
// the same draws in that world and nothing else shares them. Without a world a process-wide
// generator answers. A new generator starts from an unpredictable seed. Main thread only.
#include <cstdint>

namespace Engine {

class Random {
public:
    Random() = delete;

    static void InitState(int seed);
    // An integer from minInclusive up to but not including maxExclusive; minInclusive when the
    // range is empty (maxExclusive <= minInclusive).
    static int Range(int minInclusive, int maxExclusive);
    // A float between the two bounds, both included (in either order).
    static float Range(float minInclusive, float maxInclusive);
    // A float from 0 to 1, both included.
    static float value();

    // The generator itself: xoshiro128** seeded through splitmix64.
    class Generator {
    public:
        explicit Generator(uint64_t seed) { Seed(seed); }
        void Seed(uint64_t seed);
        uint32_t Next();
        // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
        uint32_t Below(uint32_t bound);

    private:
        uint32_t _s[4];
    };
};

}  // namespace Engine
