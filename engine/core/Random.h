#pragma once
// One seedable generator. Its own distributions keep a seed's sequence the same on every build.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 1) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t GetSeed() const { return seedValue; }
  /// A float in [min, max], both ends included.
  float Range(float min, float max);
  /// An integer in [min, max): the top is excluded; min when the range is empty.
  int Range(int min, int max);
  /// A float in [0, 1].
  float Value();

 private:
  std::mt19937 engine;
  uint32_t seedValue = 1;
};

}  // namespace engine
