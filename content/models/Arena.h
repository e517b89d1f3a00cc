#pragma once
// The arena of the main scene: an evening indoor court with its camera, the bounds box, the hoop group
// with its scoring zones, the stand points of the two characters and the anchors the match effects use.
//
// Frame: x to the right, y up, the camera on -z looking along +z; the floor's top at y = 0, the ring
// at y = 4 above x = 0, the bounds box centred on x = 0 with its top at y = 12.

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace content {

/// Height of the ring's centre above the floor: a dunk away for a standing character, and low enough
/// that the opponent, which holds still over the middle of the arena, falls a long way before it jumps
/// again instead of hovering near the roof.
inline constexpr float HOOP_HEIGHT = 4.0f;
/// Where the characters stand, either side of the hoop.
inline constexpr float STAND_X = 2.4f;

struct ArenaNodes {
  /// "Bounds": its local scale is the box the characters are kept in (default 6.5 × 24 × 0.65).
  engine::Node* bounds = nullptr;
  /// "HoopGroup" with the HoopController and the zones "Zone1".."Zone3"; the match moves it.
  engine::Node* hoopGroup = nullptr;
  /// "VisualGroup": the hoop model goes here; it is what shakes.
  engine::Node* visualGroup = nullptr;
  /// "GloveGroup": parent of the final's glove obstacles.
  engine::Node* gloveGroup = nullptr;
  /// "EnvTopGroup": the decorations at the top of the screen.
  engine::Node* envTopGroup = nullptr;
  /// "Main Camera".
  engine::Node* camera = nullptr;
  /// Where the "Player" (left) and "AI" (right) characters are placed.
  engine::Node* playerStandPoint = nullptr;
  engine::Node* aiStandPoint = nullptr;
  /// Anchors for the arena layout: "Flags", "LeftBoardGroup", "RightBoardGroup", and the score
  /// plates "PlayerScore" and "AIScore" (each at the local origin of its parent).
  engine::Node* flags = nullptr;
  engine::Node* leftBoardGroup = nullptr;
  engine::Node* rightBoardGroup = nullptr;
  engine::Node* playerScore = nullptr;
  engine::Node* aiScore = nullptr;
  /// "CameraFlashes": one hidden flash sprite per child, in the crowd.
  engine::Node* cameraFlashes = nullptr;
};

/// Builds the arena as roots of `scene`, with the court's light ("Key Light").
ArenaNodes BuildArena(engine::Scene& scene);

}  // namespace content
