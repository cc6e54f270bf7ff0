#pragma once
// The one seeded random source, with the engine's range rules: an integer range excludes its maximum,
// a float range includes it. Tests and scenarios fix the seed so a run is reproducible.

#include <cstdint>

namespace qel::Random {

void initState(std::uint64_t seed);
// [min, max) for integers; min when max <= min.
int range(int min, int max);
// [min, max] for floats.
float range(float min, float max);
// [0, 1].
float value();

}  // namespace qel::Random
