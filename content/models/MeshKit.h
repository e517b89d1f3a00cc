#pragma once
// Helpers the procedural models are built with: merging shapes into one vertex-coloured mesh (one draw
// for a crowd or a trim), an open tapered tube for nets, and small generated textures.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace content {

/// Appends `shape` moved by `transform` and tinted `color` to `target` (vertex colours).
void AppendMesh(engine::Mesh& target, const engine::Mesh& shape, const glm::mat4& transform,
                const glm::vec4& color);
/// The part of `shape` that can be seen from the side `towards` points to (a unit vector): the
/// triangles that face less than about 117 degrees away from it, so the outline stays closed when seen
/// up to 25 degrees off that side. For figures that are only ever seen from the front.
engine::Mesh FacingSide(const engine::Mesh& shape, const glm::vec3& towards);
/// Draws the opaque parts of `owner` (its children with a mesh renderer and nothing else) that share a
/// surface, all but the colour, as one mesh: the first such part keeps its node and takes in the others'
/// shapes in its own space, each tinted by vertex colour, and the others' nodes are destroyed (at the end
/// of the frame; they are neither drawn nor copied meanwhile). A part that casts a blob shadow keeps its
/// own node and the shadow of its own shape. For parts that never move against their owner.
void MergeParts(engine::Node& owner);
/// A transform from a position, Euler angles in degrees (z, then x, then y) and a scale.
glm::mat4 Pose(const glm::vec3& position, const glm::vec3& eulerDegrees = {0, 0, 0},
               const glm::vec3& scale = {1, 1, 1});

/// An open tube along -y from `topRadius` at y = 0 to `bottomRadius` at y = -height: `rows` + 1 rings of
/// `segments` vertices each, ring by ring from the top, with no duplicated seam (a cloth can use it).
engine::Mesh NetTube(float topRadius, float bottomRadius, float height, int segments, int rows);
/// The same tube for drawing: the seam is duplicated so the lattice texture wraps; `source` receives
/// for every drawn vertex the NetTube vertex it shows.
engine::Mesh NetTubeForDrawing(float topRadius, float bottomRadius, float height, int segments, int rows,
                               std::vector<uint32_t>& source);
/// A diamond lattice of strands on transparent ground, `cells` diamonds across, for nets.
std::shared_ptr<engine::Texture> NetLatticeTexture(int size, float strandWidth);

}  // namespace content
