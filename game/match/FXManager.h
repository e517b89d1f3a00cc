#pragma once
// The match's particle effects: a confetti blast at the hoop when the human scores, a confetti shower
// when the human wins (or draws), and a sparkle where a diamond is picked up. Every live effect is a
// copy of a template under `particlesGroup` (or, for sparkles at a screen element, under
// `uiParticlesGroup`) and ends by itself or at the next reset.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class FXManager : public engine::ComponentT<FXManager> {
 public:
  /// Set when created, cleared when destroyed.
  static FXManager* instance;

  /// Parent of every live arena effect (at the world origin).
  engine::Ref<engine::Node> particlesGroup;
  /// Effect templates, kept inactive.
  engine::Ref<engine::Node> confettiBlast;
  engine::Ref<engine::Node> confettiShower;
  engine::Ref<engine::Node> diamondCollected;
  /// A stretched element under the canvas, drawn last, and the sparkle made there (a UiParticles).
  engine::Ref<engine::Node> uiParticlesGroup;
  engine::Ref<engine::Node> uiDiamondCollected;

  int ExecutionOrder() const override;
  void Awake() override;
  /// Subscribes to the match controller's ScoreAdded, PlayerWon and GameplayInit.
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Confetti at the hoop, only for the human's points.
  void ScoreAdded(bool isPlayer);
  /// The winning shower, where its template stands.
  void PlayerWon();
  /// A sparkle at a world position of the arena.
  void DiamondCollected(const glm::vec3& diamondPosition);
  /// A sparkle over a screen element (a node under the canvas), drawn above the panels.
  void DiamondCollectedAt(const engine::Node& uiElement);
  /// Removes every live effect; `value` is ignored.
  void Init(int value);
  /// Removes the live confetti blasts at the hoop (a replay rewinds to before the point they marked).
  void RemoveScoreBlasts();

 private:
  engine::Node* Spawn(const engine::Ref<engine::Node>& original, engine::Node* parent);

  engine::ScopedConnection scoreConnection;
  engine::ScopedConnection wonConnection;
  engine::ScopedConnection initConnection;
};

}  // namespace game
