#pragma once
// The twelve hoop models of the catalog, built procedurally as inactive templates: ring, backboard,
// support, the rim's eight solid colliders and a net (a simulated cloth at "Visual/Net" on most, a rigid
// chain net on some). Each carries its HoopInfo (display name and icon).
//
// A model's origin is the centre of its ring; the match puts it into the hoop group's "VisualGroup".
// The three scoring zones are not part of the models: they belong to the hoop group (see BuildArena),
// so every model scores the same way and the zones stay put while the visible hoop shakes.

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr int HOOP_COUNT = 12;
/// Radius from the ring's centre to the middle of its tube, and the tube's radius (world units).
inline constexpr float RING_RADIUS = 1.2f;
inline constexpr float RING_TUBE = 0.065f;
/// The solid colliders around the rim.
inline constexpr int RIM_COLLIDER_COUNT = 8;
/// Pixel size of a hoop's icon.
inline constexpr int HOOP_ICON_SIZE = 256;

/// Makes the 12 inactive templates under `parent`, in catalog order (0-5 common, 6-9 rare, 10-11
/// legendary). Each icon is a render texture that a one-frame photo stage ("HoopIconStage<i>", a still
/// copy of the model's look before its camera) draws into; headless it stays a blank handle.
std::vector<engine::Node*> BuildHoopTemplates(engine::Scene& scene, engine::Node& parent);

}  // namespace content
