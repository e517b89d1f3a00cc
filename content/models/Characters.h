#pragma once
// The sixteen character models of the catalog, built procedurally as inactive templates: chunky,
// toy-like ragdolls with big heads. Common ones wear clean primary colours and a jersey number, rare
// ones two-tone outfits and one accessory, legendary ones a striking material and a signature piece.
//
// Every model shares one skeleton of eleven bones, so all characters jump and tumble alike:
//   "Root" (pelvis) - "Spine" (chest) - "Head"
//                   \ "UpperLeg.L/R" - "LowerLeg.L/R"
//   "Spine"         \ "UpperArm.L/R" - "LowerArm.L/R"
// Each bone carries a rigid body and a capsule collider. Only the pelvis is on layer 8, what the hoop
// counts: one collider, so a pass through the ring's zones is one clean 1, 2, 3 however the body
// tumbles; the chest, the head and the limbs are on layer 12. ".L" is the character's left, on +x as
// it faces the camera.

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr int CHARACTER_COUNT = 16;
/// Layers of the pelvis's collider (the scoring layer), and of every other bone's.
inline constexpr int CHARACTER_BODY_LAYER = 8;
inline constexpr int CHARACTER_LIMB_LAYER = 12;
/// Height of the pelvis bone above the feet when standing.
inline constexpr float CHARACTER_PELVIS_HEIGHT = 0.95f;

/// Builds the 16 templates under `parent`, inactive, in global catalog order (0-5 common, 6-11 rare,
/// 12-15 legendary). Each icon is a render texture that a one-frame photo stage ("CharacterIconStage",
/// a visual copy of every model before its camera) draws into; headless it stays a blank handle.
std::vector<engine::Node*> BuildCharacterTemplates(engine::Scene& scene, engine::Node& parent);

}  // namespace content
