/*
 * Routes the static draws to the current world's generator, or to one shared fallback when there
 * is no world. The integer range uses Below for an even spread, while the float draws scale the
 * high bits of Next.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <random>

#include "engine/core/World.h"

namespace Engine {

namespace {

struct WorldRandom final : WorldService {
    explicit WorldRandom(World&) : generator(std::random_device{}()) {}
    Random::Generator generator;
};

Random::Generator& Current() {
    if (World* w = World::Current()) return w->Service<WorldRandom>().generator;
    static Random::Generator fallback(std::random_device{}());
    return fallback;
}

// k must stay within 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::Generator::Seed(uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the whole state, never all zero.
    for (int i = 0; i < 4; i += 2) {
        uint64_t z = (seed += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        // One 64-bit output fills two state words, so two rounds fill all four.
        _s[i] = static_cast<uint32_t>(z);
        _s[i + 1] = static_cast<uint32_t>(z >> 32);
    }
}

uint32_t Random::Generator::Next() {
    // The result comes from the state before it advances. The steps below depend on their order,
    // as later ones read words already changed.
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

uint32_t Random::Generator::Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Multiply-and-shift, rejecting the few low products that would favour some results.
    uint64_t m = uint64_t(Next()) * bound;
    if (static_cast<uint32_t>(m) < bound) {
        // This is 2^32 modulo the bound: for 6 it is 4, so products whose low half is below 4 are
        // redrawn. The test above skips this division for most draws with a small bound.
        uint32_t threshold = (0u - bound) % bound;
        while (static_cast<uint32_t>(m) < threshold) m = uint64_t(Next()) * bound;
    }
    return static_cast<uint32_t>(m >> 32);
}

// The cast stops a negative seed from being sign-extended: -1 seeds with 4294967295.
void Random::InitState(int seed) { Current().Seed(static_cast<uint32_t>(seed)); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracting in 64 bits avoids int overflow. The widest span, 4294967295, still fits.
    auto span = static_cast<uint32_t>(int64_t(maxExclusive) - minInclusive);
    return static_cast<int>(int64_t(minInclusive) + Current().Below(span));
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24 - 1 so that 1 can be
// reached.
float Random::value() { return float(Current().Next() >> 8) * (1.0f / 16777215.0f); }

float Random::Range(float minInclusive, float maxInclusive) {
    float r = minInclusive + (maxInclusive - minInclusive) * value();
    // Rounding must not step outside the bounds.
    return std::clamp(r, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

}  // namespace Engine
