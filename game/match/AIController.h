#pragma once
// The computer's player: a few times a second it decides, from where its ragdoll's root bone is
// relative to the hoop, whether to jump and which way, with the same jumps as the human.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class AIController : public engine::ComponentT<AIController> {
 public:
  /// Half the width of the arena's middle band, in world units (the band excludes its edges).
  static constexpr float MIDDLE_BAND = 1.05f;
  /// Squared distance that counts as a noticeable move, and the seconds without one that mean stuck.
  static constexpr float STUCK_DISTANCE_SQ = 0.5f;
  static constexpr float STUCK_SECONDS = 1.0f;

  /// What one decision comes to: wait for a random time in the range, or jump left with the chance.
  struct Decision {
    bool jump = false;
    float leftChance = 0;
    float minDelay = 0;
    float maxDelay = 0;
  };

  // Scene values.
  /// When true the opponent never jumps.
  bool passiveAI = false;
  /// 0..1: at the sides of the arena, the chance of jumping toward the middle (away when low down).
  float difficulty = 0.8f;

  int ExecutionOrder() const override;
  /// Resets and joins the match controller's reset event.
  void Start() override;
  void Update() override;

  /// The reset before a match; `value` is ignored.
  void Init(int value);

  /// The decision rule for a root bone at `root` (x, y), a hoop at height `hoopY`.
  static Decision Decide(glm::vec2 root, float hoopY, float difficulty, bool stuck);

  float GetForceDelay() const { return forceDelay; }
  float GetHoopPositionY() const { return hoopPositionY; }
  bool GetStuck() const { return stuck; }

 private:
  void UpdateStuck(const glm::vec3& root);

  float forceDelay = 0;
  float hoopPositionY = 8;
  bool stuck = false;
  glm::vec3 lastAIFbxRootPosition{0, 0, 0};
  double lastPositionTime = 0;
  engine::ScopedConnection initConnection;
};

}  // namespace game
