#include "app/AutoPlayer.h"

#include <cmath>

namespace rr {

namespace {

// Seconds between taps: a human's quick but not frantic rhythm.
constexpr float TAP_GAP_MIN = 0.22f;
constexpr float TAP_GAP_MAX = 0.4f;
// Seconds ahead the bot extrapolates its own drift when choosing a side.
constexpr float LOOK_AHEAD = 0.35f;
// Above the ring and this close to its axis the bot lets itself fall through.
constexpr float DROP_HALF_WIDTH = 0.7f;
constexpr float DROP_HEIGHT = 0.3f;
// This high above the ring a further jump only overshoots.
constexpr float CEILING = 2.5f;
// Once over the opening the bot lets the fall finish: no tap until it is this far under the ring, has
// left the opening's column, or has hung on the rim this long.
constexpr float THROUGH_DEPTH = 1.5f;
constexpr float HOLD_LIMIT = 1.2f;
// Salt so the bot's stream differs from the game's for the same seed.
constexpr uint32_t SEED_SALT = 0x9e3779b9u;

}  // namespace

AutoPlayer::AutoPlayer(uint32_t seed) : generator(seed ^ SEED_SALT) {}

float AutoPlayer::Uniform(float min, float max) {
  // Its own conversion: the same stream on every standard library.
  const float unit = static_cast<float>(generator() >> 8) / static_cast<float>(1u << 24);
  return min + (max - min) * unit;
}

AutoPlayer::Tap AutoPlayer::Decide(const glm::vec3& root, const glm::vec3& ring, float deltaTime) {
  const glm::vec3 velocity =
      hasLastRoot && deltaTime > 0 ? (root - lastRoot) / deltaTime : glm::vec3(0, 0, 0);
  lastRoot = root;
  hasLastRoot = true;
  const float dx = root.x - ring.x;
  const float dy = root.y - ring.y;
  if (dy > DROP_HEIGHT && std::fabs(dx) < DROP_HALF_WIDTH) holding = HOLD_LIMIT;
  if (dy < -THROUGH_DEPTH || std::fabs(dx) > 2 * DROP_HALF_WIDTH) holding = 0;
  holding -= deltaTime;
  cooldown -= deltaTime;
  if (cooldown > 0 || holding > 0) return Tap::None;

  if (dy > CEILING && std::fabs(dx) < 2 * DROP_HALF_WIDTH) return Tap::None;

  // Aim under the ring: each jump pushes toward where the drift would otherwise carry it past.
  const float predicted = dx + velocity.x * LOOK_AHEAD;
  cooldown = Uniform(TAP_GAP_MIN, TAP_GAP_MAX);
  return predicted < 0 ? Tap::Right : Tap::Left;
}

}  // namespace rr
