/*
 * Builds shapes as parallel vertex arrays plus triangle indices, and derives bounds, normals and
 * winding from them. A generator pushes a position, normal and uv for each vertex, adds indices
 * without caring which way they turn, then calls FixWinding to orient the triangles by those
 * normals. FixWinding also marks the bounds stale, so the first GetBounds on a new shape measures
 * it. Code that edits the arrays by hand has to call MarkDirty, because nothing here watches them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr float TWO_PI = glm::two_pi<float>();

/// A ring of vertices around y at height `y`, with the seam duplicated so uvs wrap cleanly.
void AddRing(Mesh& m, int segments, float radius, float y, glm::vec3 (*normalAt)(float, float, float),
             float slope, float v) {
  // The loop runs to `segments` inclusive, so a ring holds segments + 1 vertices. The last lies on
  // the first but has u = 1 instead of 0; StitchRings counts on this length.
  for (int i = 0; i <= segments; ++i) {
    float a = TWO_PI * float(i) / float(segments);
    glm::vec3 p(std::cos(a) * radius, y, std::sin(a) * radius);
    m.positions.push_back(p);
    m.normals.push_back(normalAt(a, slope, radius));
    m.uvs.push_back({float(i) / float(segments), v});
  }
}

// The normal points away from the y axis, tilted by `slope` (rise per unit outward). A slope of 0
// gives a cylinder's level normals. The unnamed radius only fits the signature AddRing expects.
glm::vec3 SideNormal(float a, float slope, float) {
  return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
}

/// Quads between two consecutive rings that start at `first` and `first + segments + 1`.
void StitchRings(Mesh& m, uint32_t first, int segments) {
  // With 4 segments and first = 0 the stride is 5, so the first quad uses vertices 0, 1, 5 and 6
  // and becomes triangles (0, 5, 1) and (1, 5, 6). Both rings must have the same segment count.
  uint32_t stride = uint32_t(segments) + 1;
  for (uint32_t i = 0; i < uint32_t(segments); ++i) {
    uint32_t a = first + i, b = a + 1, c = a + stride, d = c + 1;
    m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
  }
}

/// A flat disc facing `up` (true: +y) at height y.
void AddCap(Mesh& m, int segments, float radius, float y, bool up) {
  // Taken before anything is pushed, so it is the index of the centre vertex; the rim follows at
  // centre + 1. The cap has its own rim vertices because its normals differ from the side's, which
  // keeps the edge sharp.
  uint32_t centre = uint32_t(m.positions.size());
  glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  m.positions.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    float a = TWO_PI * float(i) / float(segments);
    m.positions.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  // The last triangle reaches centre + segments + 1, the duplicated seam vertex, so the fan closes
  // without wrapping an index. This order faces down; FixWinding flips the triangles of an upward
  // cap.
  for (uint32_t i = 0; i < uint32_t(segments); ++i)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
}

/// One flat triangle with its own vertices (facets of the gem).
void AddFacet(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  // The cross product needs three corners that are not in line, since a zero-length normal cannot
  // be normalised.
  glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  // Facets of a convex shape point away from its centre.
  if (glm::dot(n, (a + b + c) / 3.0f) < 0) {
    // Swapping two corners reverses the winding, so the normal is negated to match. The test
    // measures from the origin, so the shape must enclose it.
    std::swap(b, c);
    n = -n;
  }
  uint32_t base = uint32_t(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c});
  m.normals.insert(m.normals.end(), {n, n, n});
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

}  // namespace

// `version` and `gpu` are left out on purpose of the list, so the copy starts at version 1 with no
// GPU buffers. The stale flag travels with the bounds, so a pending refresh is not lost.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      colors(other.colors),
      indices(other.indices),
      bounds(other.bounds),
      boundsStale(other.boundsStale) {}

// Drops this mesh's share of `gpu`; the buffers' own cleanup runs when the last owner lets go.
Mesh::~Mesh() = default;

// The higher version shows that the data changed, while the flag puts off the bounds pass until
// someone calls GetBounds.
void Mesh::MarkDirty() {
  ++version;
  boundsStale = true;
}

// An empty optional stream passes, and so does a mesh with no vertices and no indices. With no
// vertices, a single index is enough to fail.
bool Mesh::IsValid() const {
  size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) return false;
  if (!uvs.empty() && uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

// Const because GetBounds calls it lazily; it writes only mutable members. An empty mesh gets a
// zero box at the origin.
void Mesh::RecalculateBounds() const {
  boundsStale = false;
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Starting from a real vertex rather than from zero keeps the origin out of the box when the
  // mesh lies away from it.
  bounds.min = bounds.max = positions[0];
  for (const glm::vec3& p : positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
}

// The cross product's length is twice the triangle's area, so adding it unnormalised gives larger
// triangles more weight. Vertices are smoothed by index only: duplicates at a seam each sum just
// their own triangles.
void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0));
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // A triangle with an index out of range is skipped rather than read past the end of the array.
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (glm::vec3& n : normals) {
    float len = glm::length(n);
    // A vertex used by no triangle, or whose triangles cancel out, gets an up normal instead of a
    // division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
  // Only the version moves: positions are unchanged, so the bounds still hold.
  ++version;
}

// Needs one normal per position and every index in range, as it checks neither.
void Mesh::FixWinding() {
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The sum of the three normals has the same sign against the face as their average would. A
    // zero-area triangle gives 0 and is left as it is.
    if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(indices[t + 1], indices[t + 2]);
  }
  boundsStale = true;
}

std::shared_ptr<Mesh> Mesh::Box(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  glm::vec3 h = size * 0.5f;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 n = axes[axis] * sign;
      // Taking the next two axes in cyclic order makes u × v equal the positive axis, so the +
      // faces already wind outward and FixWinding flips the - faces.
      glm::vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      uint32_t base = uint32_t(m->positions.size());
      for (int j = 0; j < 4; ++j) {
        // Bits 0 and 1 of j choose the sides along u and v, giving corners (-,-), (+,-), (-,+),
        // (+,+). Four vertices per face, 24 in all, keep the edges hard.
        float su = (j & 1) ? 1.0f : -1.0f, sv = (j & 2) ? 1.0f : -1.0f;
        m->positions.push_back((n + u * su + v * sv) * h);
        m->normals.push_back(n);
        m->uvs.push_back({(su + 1) * 0.5f, (1 - sv) * 0.5f});
      }
      m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
  }
  m->FixWinding();
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    // phi goes from 0 at the top pole to pi at the bottom. The pole rings shrink to a point, yet
    // each column keeps its own vertex there for its u.
    float phi = glm::pi<float>() * float(r) / float(rings);
    float y = std::cos(phi), ring = std::sin(phi);
    for (int i = 0; i <= segments; ++i) {
      float a = TWO_PI * float(i) / float(segments);
      glm::vec3 n(std::cos(a) * ring, y, std::sin(a) * ring);
      m->positions.push_back(n * radius);
      m->normals.push_back(n);
      m->uvs.push_back({float(i) / float(segments), float(r) / float(rings)});
    }
  }
  for (int r = 0; r < rings; ++r) StitchRings(*m, uint32_t(r * (segments + 1)), segments);
  m->FixWinding();
  return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // Half the shaft's length: radius 0.5 and height 2 give 0.5. A height under two radii gives 0,
  // leaving a plain sphere of that radius.
  float half = std::max(height * 0.5f - radius, 0.0f);
  auto m = std::make_shared<Mesh>();
  // Rings from the top pole to the bottom pole; the two hemispheres are pushed apart by the shaft.
  int rows = 0;
  for (int hemi = 0; hemi < 2; ++hemi) {
    for (int r = 0; r <= capRings; ++r) {
      // The equator is emitted twice, as the last ring of the upper half and the first of the
      // lower. Their offsets differ, so stitching those two rings makes the shaft.
      float phi = glm::half_pi<float>() * (float(r) / float(capRings) + float(hemi));
      float y = std::cos(phi), ring = std::sin(phi);
      float offset = hemi == 0 ? half : -half;
      for (int i = 0; i <= segments; ++i) {
        float a = TWO_PI * float(i) / float(segments);
        glm::vec3 n(std::cos(a) * ring, y, std::sin(a) * ring);
        m->positions.push_back(n * radius + glm::vec3(0, offset, 0));
        m->normals.push_back(n);
        float py = n.y * radius + offset;
        // v follows height rather than angle: with height 2, the top at y = 1 gets 0 and the
        // bottom at y = -1 gets 1.
        m->uvs.push_back({float(i) / float(segments), 0.5f - py / std::max(height, 1e-6f)});
      }
      ++rows;
    }
  }
  for (int r = 0; r + 1 < rows; ++r) StitchRings(*m, uint32_t(r * (segments + 1)), segments);
  m->FixWinding();
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  AddRing(*m, segments, radius, h, SideNormal, 0, 0);
  AddRing(*m, segments, radius, -h, SideNormal, 0, 1);
  // The side rings have to be added before the caps, since stitching starts at vertex 0.
  StitchRings(*m, 0, segments);
  AddCap(*m, segments, radius, h, true);
  AddCap(*m, segments, radius, -h, false);
  m->FixWinding();
  return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  // The side normal leans up by radius over height. For radius 0.5 and height 1 the side runs
  // along (0.5, -1), and (1, 0.5) is perpendicular to it.
  float slope = radius / std::max(height, 1e-6f);
  // The apex is a ring of coincident points so each side column keeps its own normal.
  AddRing(*m, segments, 0.0f, height * 0.5f, SideNormal, slope, 0);
  AddRing(*m, segments, radius, -height * 0.5f, SideNormal, slope, 1);
  StitchRings(*m, 0, segments);
  AddCap(*m, segments, radius, -height * 0.5f, false);
  m->FixWinding();
  // Degenerate apex triangles have no area; drop them so no zero-area triangles are drawn.
  std::vector<uint32_t> kept;
  kept.reserve(m->indices.size());
  // Each side quad loses the triangle with two corners at the apex, so 24 segments leave 24 side
  // and 24 base triangles. Vertices stay put, so indices remain valid.
  for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
    const glm::vec3& a = m->positions[m->indices[t]];
    const glm::vec3& b = m->positions[m->indices[t + 1]];
    const glm::vec3& c = m->positions[m->indices[t + 2]];
    if (glm::length(glm::cross(b - a, c - a)) > 1e-9f)
      kept.insert(kept.end(), {m->indices[t], m->indices[t + 1], m->indices[t + 2]});
  }
  m->indices = std::move(kept);
  return m;
}

std::shared_ptr<Mesh> Mesh::Torus(float majorRadius, float minorRadius, int majorSegments,
                                  int minorSegments) {
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= majorSegments; ++i) {
    float a = TWO_PI * float(i) / float(majorSegments);
    glm::vec3 dir(std::cos(a), 0, std::sin(a));
    for (int j = 0; j <= minorSegments; ++j) {
      float b = TWO_PI * float(j) / float(minorSegments);
      // b turns around the tube, from outward to up. With radii 0.5 and 0.1, b = 0 lands 0.6 from
      // the axis and b = pi lands at 0.4.
      glm::vec3 n = dir * std::cos(b) + glm::vec3(0, std::sin(b), 0);
      m->positions.push_back(dir * majorRadius + n * minorRadius);
      m->normals.push_back(n);
      m->uvs.push_back({float(i) / float(majorSegments), float(j) / float(minorSegments)});
    }
  }
  for (int i = 0; i < majorSegments; ++i) StitchRings(*m, uint32_t(i * (minorSegments + 1)), minorSegments);
  m->FixWinding();
  return m;
}

std::shared_ptr<Mesh> Mesh::Quad(glm::vec2 size) {
  auto m = std::make_shared<Mesh>();
  glm::vec2 h = size * 0.5f;
  m->positions = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}};
  m->normals.assign(4, glm::vec3(0, 0, -1));
  m->uvs = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  // These wind towards +z, so FixWinding turns both to match the -z normals.
  m->indices = {0, 1, 2, 2, 1, 3};
  m->FixWinding();
  return m;
}

std::shared_ptr<Mesh> Mesh::Gem(float radius, float height, int facets) {
  facets = std::max(facets, 3);
  auto m = std::make_shared<Mesh>();
  // Proportions of a round brilliant: the table is about half the girdle, the crown a third of the height.
  float crown = height * 0.3f;
  float tableRadius = radius * 0.55f;
  // The girdle sits at y = 0, which keeps the origin inside the gem as AddFacet requires. A height
  // of 0.8 puts the table at 0.24 and the tip at -0.56.
  glm::vec3 top(0, crown, 0), bottom(0, crown - height, 0);
  auto at = [](float r, float y, float a) { return glm::vec3(std::cos(a) * r, y, std::sin(a) * r); };
  float step = TWO_PI / float(facets);
  for (int i = 0; i < facets; ++i) {
    // Each wedge spans one table edge and splits the girdle at `mid`, so the girdle has twice as
    // many sides as the table.
    float a0 = step * float(i), a1 = step * float(i + 1), mid = (a0 + a1) * 0.5f;
    glm::vec3 t0 = at(tableRadius, crown, a0), t1 = at(tableRadius, crown, a1);
    glm::vec3 g0 = at(radius, 0, a0), g1 = at(radius, 0, a1), gm = at(radius, 0, mid);
    AddFacet(*m, top, t0, t1);  // table
    AddFacet(*m, t0, g0, gm);   // crown facets
    AddFacet(*m, t0, gm, t1);
    AddFacet(*m, t1, gm, g1);
    AddFacet(*m, g0, bottom, gm);  // pavilion
    AddFacet(*m, gm, bottom, g1);
  }
  m->FixWinding();
  return m;
}

}  // namespace engine
