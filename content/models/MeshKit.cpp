/*
 * Builds vertex-coloured triangle meshes and a strand texture for the procedural models.
 * AppendMesh is the base step: it bakes a shape's transform and tint into the target's vertices
 * and shifts its indices, and MergeParts uses it to fold sibling parts into one renderer. Both net
 * tubes take their vertices from the same function, so the drawn tube starts exactly on the one a
 * cloth can move. The lattice texture repeats because the drawn tube's uvs run past 1.
 */
#include "content/models/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace content {

// Missing colours and uvs are filled in, but the target's normals are not, so it must arrive with
// one normal per position. The shape's uvs must be empty or one per vertex. A zero scale on an
// axis of `transform` has no inverse and would spoil the normals.
void AppendMesh(engine::Mesh& target, const engine::Mesh& shape, const glm::mat4& transform,
                const glm::vec4& color) {
  const auto base = uint32_t(target.positions.size());
  // Earlier parts appended without colours are white.
  if (target.colors.size() < target.positions.size())
    target.colors.resize(target.positions.size(), {1, 1, 1, 1});
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, where
  // the plain matrix would tilt them.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool hasUvs = !shape.uvs.empty();
  if (!hasUvs && !target.uvs.empty()) target.uvs.resize(target.positions.size(), {0, 0});
  // Each stream grows once per shape (geometrically, as resize does), not once per vertex: the crowd
  // and the nets merge thousands of vertices this way at start-up.
  const size_t count = shape.positions.size();
  const size_t normalBase = target.normals.size();
  const size_t colorBase = target.colors.size();
  // Stays 0 when the target had no uvs: the new ones are then written at the front and moved
  // behind the padding below.
  const size_t uvBase = target.uvs.size();
  const bool writeUvs = hasUvs || !target.uvs.empty();
  target.positions.resize(base + count);
  target.normals.resize(normalBase + count);
  target.colors.resize(colorBase + count);
  if (writeUvs) target.uvs.resize(uvBase + count);
  for (size_t i = 0; i < count; ++i) {
    target.positions[base + i] = glm::vec3(transform * glm::vec4(shape.positions[i], 1));
    const glm::vec3 n = i < shape.normals.size() ? shape.normals[i] : glm::vec3(0, 1, 0);
    target.normals[normalBase + i] = glm::normalize(normalMatrix * n);
    target.colors[colorBase + i] = i < shape.colors.size() ? shape.colors[i] * color : color;
    if (writeUvs) target.uvs[uvBase + i] = hasUvs ? shape.uvs[i] : glm::vec2(0);
  }
  if (hasUvs && target.uvs.size() < target.positions.size()) {
    // The target had no uvs yet: pad the earlier vertices in front of the new ones.
    std::vector<glm::vec2> padded(target.positions.size() - shape.positions.size(), glm::vec2(0));
    padded.insert(padded.end(), target.uvs.begin(), target.uvs.end());
    target.uvs = std::move(padded);
  }
  const size_t indexBase = target.indices.size();
  target.indices.resize(indexBase + shape.indices.size());
  // Shape indices count from 0, so appended to 4 existing vertices, index 2 becomes 6.
  for (size_t i = 0; i < shape.indices.size(); ++i) target.indices[indexBase + i] = base + shape.indices[i];
  target.MarkDirty();
}

namespace {

// Colour is left out because MergeParts moves it into the vertices. A new material field that
// changes the look must be compared here, or parts that differ in it would merge.
bool SameSurface(const engine::Material& a, const engine::Material& b) {
  return a.mode == b.mode && a.mainTexture == b.mainTexture && a.mainTextureScale == b.mainTextureScale &&
         a.mainTextureOffset == b.mainTextureOffset && a.emission == b.emission && a.specular == b.specular &&
         a.shininess == b.shininess && a.rim == b.rim && a.doubleSided == b.doubleSided;
}

}  // namespace

// A character drew about 45 meshes a frame when each part of a bone was its own draw.
void MergeParts(engine::Node& owner) {
  // Renderers that take in later parts, one per distinct surface.
  std::vector<engine::MeshRenderer*> anchors;
  for (size_t i = 0; i < owner.GetChildCount(); ++i) {
    engine::Node& part = *owner.GetChild(i);
    auto* renderer = part.GetComponent<engine::MeshRenderer>();
    // Merging destroys the part's node, so one with children or a second component is left alone.
    if (!renderer || part.GetChildCount() > 0 || part.GetAllComponents().size() != 1 || !renderer->mesh)
      continue;
    const std::shared_ptr<engine::Material>& material = renderer->GetSharedMaterial();
    if (!material || material->IsTransparent()) continue;
    auto into = std::find_if(anchors.begin(), anchors.end(), [&](const engine::MeshRenderer* a) {
      return SameSurface(*a->GetSharedMaterial(), *material);
    });
    if (into == anchors.end() || renderer->castBlobShadow) {
      // Fixed from the part's own bounds before other shapes widen its mesh: a footprint of 0.6 by
      // 0.4 gives a radius of 0.3.
      if (renderer->castBlobShadow && renderer->blobShadowRadius <= 0) {
        const glm::vec3 size = renderer->mesh->GetBounds().GetSize();
        renderer->blobShadowRadius = std::max(size.x, size.z) * 0.5f;
      }
      // A mesh and material of its own, so that later appends and the white colour do not reach
      // other users of the shared ones. The old colour now sits in the vertices, and white keeps
      // it from being applied twice.
      auto merged = std::make_shared<engine::Mesh>();
      AppendMesh(*merged, *renderer->mesh, glm::mat4(1), material->color);
      renderer->mesh = merged;
      auto surface = std::make_shared<engine::Material>(*material);
      surface->color = {1, 1, 1, 1};
      renderer->SetSharedMaterial(surface);
      if (into == anchors.end()) anchors.push_back(renderer);
      continue;
    }
    engine::MeshRenderer& anchor = **into;
    // Goes from the part's space to the owner's, then into the anchor's: with the anchor at x = 1
    // and the part at x = 3, vertices move by +2.
    AppendMesh(*anchor.mesh, *renderer->mesh,
               glm::inverse(anchor.GetNode().GetLocalMatrix()) * part.GetLocalMatrix(), material->color);
    part.GetScene().Destroy(&part);
  }
}

// A face visible from 25 degrees off the side can point up to 90 + 25 = 115 degrees away, just
// inside the limit. A triangle at 100 degrees (dot -0.17) stays, one at 120 (dot -0.5) goes.
engine::Mesh FacingSide(const engine::Mesh& shape, const glm::vec3& towards) {
  // cos 117 degrees.
  constexpr float LIMIT = -0.45f;
  engine::Mesh out;
  // UINT32_MAX marks a vertex not copied yet; kept triangles that share a vertex go on sharing its
  // one copy.
  std::vector<uint32_t> remap(shape.positions.size(), UINT32_MAX);
  auto keep = [&](uint32_t v) {
    if (remap[v] == UINT32_MAX) {
      remap[v] = uint32_t(out.positions.size());
      out.positions.push_back(shape.positions[v]);
      if (v < shape.normals.size()) out.normals.push_back(shape.normals[v]);
      if (v < shape.uvs.size()) out.uvs.push_back(shape.uvs[v]);
      if (v < shape.colors.size()) out.colors.push_back(shape.colors[v]);
    }
    out.indices.push_back(remap[v]);
  };
  for (size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
    const uint32_t* t = &shape.indices[i];
    const glm::vec3 cross = glm::cross(shape.positions[t[1]] - shape.positions[t[0]],
                                       shape.positions[t[2]] - shape.positions[t[0]]);
    const float area = glm::length(cross);
    // Counter-clockwise around the outward normal; a pole's zero-area triangles show nothing.
    if (area <= 1e-12f || glm::dot(cross / area, towards) <= LIMIT) continue;
    for (int k = 0; k < 3; ++k) keep(t[k]);
  }
  out.MarkDirty();
  return out;
}

glm::mat4 Pose(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
  // The node convention: z first, then x, then y.
  const glm::vec3 r = glm::radians(eulerDegrees);
  const glm::quat q = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                      glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Scales first, then turns, then moves: (1, 0, 0) scaled by 2, turned 90 degrees about y and
  // moved by (0, 1, 0) lands at (0, 1, -2).
  return glm::translate(glm::mat4(1), position) * glm::mat4_cast(q) * glm::scale(glm::mat4(1), scale);
}

namespace {

// Row 0 is the top and row `rows` the bottom; `rows` and `segments` must be above zero. Halfway
// down, 1 - 0.5^1.6 = 0.67 of the narrowing is already done.
glm::vec3 TubePoint(float topRadius, float bottomRadius, float height, int segments, int rows, int column,
                    int row) {
  const float t = float(row) / float(rows);
  // A net narrows quickly under the ring and hangs nearly straight below.
  const float shape = 1.0f - std::pow(1.0f - t, 1.6f);
  const float radius = topRadius + (bottomRadius - topRadius) * shape;
  const float a = glm::two_pi<float>() * float(column) / float(segments);
  return {std::cos(a) * radius, -height * t, std::sin(a) * radius};
}

}  // namespace

engine::Mesh NetTube(float topRadius, float bottomRadius, float height, int segments, int rows) {
  engine::Mesh m;
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c < segments; ++c)
      m.positions.push_back(TubePoint(topRadius, bottomRadius, height, segments, rows, c, r));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < segments; ++c) {
      // The modulo closes the ring: with 8 segments, column 7 of row 0 joins vertices 7 and 0 to
      // 15 and 8 below.
      const auto a = uint32_t(r * segments + c), b = uint32_t(r * segments + (c + 1) % segments);
      const auto d = a + uint32_t(segments), e = b + uint32_t(segments);
      m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
    }
  }
  m.RecalculateNormals();
  return m;
}

engine::Mesh NetTubeForDrawing(float topRadius, float bottomRadius, float height, int segments, int rows,
                               std::vector<uint32_t>& source) {
  engine::Mesh m;
  source.clear();
  const int stride = segments + 1;
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= segments; ++c) {
      // The extra column repeats column 0's position but keeps counting u: with 8 segments it has
      // u = 4, where a shared vertex would run the last segment's texture back to 0. An even
      // segment count ends on a whole u, so the lattice meets itself at the seam.
      m.positions.push_back(TubePoint(topRadius, bottomRadius, height, segments, rows, c % segments, r));
      // Two diamonds per segment around, one per row down.
      m.uvs.push_back({float(c) * 0.5f, float(r) * 0.5f});
      // With 8 segments a drawn row has 9 vertices, so drawn vertex 17 (row 1, column 8) shows
      // NetTube vertex 8.
      source.push_back(uint32_t(r * segments + c % segments));
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < segments; ++c) {
      const auto a = uint32_t(r * stride + c), b = a + 1, d = a + uint32_t(stride), e = d + 1;
      m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
    }
  }
  m.RecalculateNormals();
  return m;
}

std::shared_ptr<engine::Texture> NetLatticeTexture(int size, float strandWidth) {
  auto tex = std::make_shared<engine::Texture>(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
      // Distance to the nearest strand of each diagonal family, in texture units.
      const float d1 = std::abs(std::fmod(u + v + 2.0f, 1.0f) - 0.5f);
      // u - v can be negative; adding 2 keeps fmod's result in 0 to 1.
      const float d2 = std::abs(std::fmod(u - v + 2.0f, 1.0f) - 0.5f);
      // Strands run where u + v or u - v is whole; there d1 or d2 reaches 0.5 and the distance is
      // 0, as at u = v = 0.25.
      const float d = 0.5f - std::max(d1, d2);
      // The edge fades over 0.02 units: alpha is 0.5 at exactly `strandWidth`, 1 from 0.01 inside
      // it and 0 from 0.01 outside.
      const float alpha = std::clamp((strandWidth - d) / 0.02f + 0.5f, 0.0f, 1.0f);
      // Knots where strands cross are a touch brighter.
      const float knot =
          std::max(d1, d2) > 0.5f - strandWidth * 1.5f && std::min(d1, d2) > 0.5f - strandWidth * 1.5f ? 1.0f
                                                                                                       : 0.9f;
      tex->SetPixel(x, y, {knot, knot, knot, alpha});
    }
  }
  tex->wrap = engine::TextureWrap::Repeat;
  return tex;
}

}  // namespace content
