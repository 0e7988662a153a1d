/*
 * Builds PlainBase objects whose Update issues nothing but a compiler memory barrier.
 */
#include "bench/frame/PlainObjects.h"

#include <benchmark/benchmark.h>

namespace {
struct Plain : PlainBase {
    void Update() override { benchmark::ClobberMemory(); }
};
}  // namespace

std::unique_ptr<PlainBase> MakePlain() { return std::make_unique<Plain>(); }
