#pragma once
// The bot of --autoplay: decides taps for the human's side from where its root bone is relative to
// the ring. It has its own generator, so it never changes the game's random sequence (a recorded
// autoplay run replays exactly without the bot).

#include <cstdint>
#include <glm/vec3.hpp>
#include <random>

namespace rr {

class AutoPlayer {
 public:
  enum class Tap { None, Left, Right };

  explicit AutoPlayer(uint32_t seed);

  /// One call per frame of play: the root bone and the ring centre in world units, the frame time.
  Tap Decide(const glm::vec3& root, const glm::vec3& ring, float deltaTime);

 private:
  float Uniform(float min, float max);

  std::mt19937 generator;
  float cooldown = 0;
  /// Seconds the bot still keeps its hands off while a fall through the ring runs its course.
  float holding = 0;
  glm::vec3 lastRoot{0, 0, 0};
  bool hasLastRoot = false;
};

}  // namespace rr
