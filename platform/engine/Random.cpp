#include "platform/engine/Random.h"

#include <random>

namespace qel::Random {

namespace {
std::mt19937_64& source() {
    static std::mt19937_64 rng(0);
    return rng;
}
}  // namespace

void initState(std::uint64_t seed) { source().seed(seed); }

int range(int min, int max) {
    if (max <= min) return min;
    // Rejection sampling keeps every value equally likely and the sequence the same on every platform.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = source()();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(source()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float range(float min, float max) { return min + (max - min) * value(); }

}  // namespace qel::Random
