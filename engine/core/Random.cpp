#include "engine/core/Random.h"

namespace engine {

void Random::Seed(uint32_t seed) {
  seedValue = seed;
  engine.seed(seed);
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.0 itself.
  return static_cast<float>(engine() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection sampling avoids the modulo bias.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t v;
  do {
    v = engine();
  } while (v >= limit);
  return static_cast<int>(min + static_cast<int64_t>(v % span));
}

}  // namespace engine
