#pragma once
// Triangle mesh data kept on the CPU (positions, normals, uvs, colours, indices) and the shape
// generators the procedural models are built from. The renderer uploads a mesh on first use and again
// after MarkDirty(), so a cloth can rewrite its vertices every frame.
//
// Conventions: triangles wind counter-clockwise around their outward normal (right-hand rule); uv (0, 0)
// is the top-left of a texture. Generated shapes are centred on the origin with y up.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace engine {

struct GpuMesh;

/// An axis-aligned box.
struct Bounds {
  glm::vec3 min{0, 0, 0};
  glm::vec3 max{0, 0, 0};
  /// The middle of the box and its full size.
  glm::vec3 GetCenter() const { return (min + max) * 0.5f; }
  glm::vec3 GetSize() const { return max - min; }
};

class Mesh {
 public:
  /// No vertices: draws nothing.
  Mesh() = default;
  /// Copies the CPU data; the copy uploads its own GPU buffers.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;
  /// Frees the GPU buffers, if the context still lives.
  ~Mesh();

  /// Vertex positions in the node's local units.
  std::vector<glm::vec3> positions;
  /// Empty (every normal up) or one unit normal per position.
  std::vector<glm::vec3> normals;
  /// Empty or one per position.
  std::vector<glm::vec2> uvs;
  /// Vertex colours multiplied into the material colour; empty means white.
  std::vector<glm::vec4> colors;
  /// Three per triangle, counter-clockwise around the outward normal.
  std::vector<uint32_t> indices;

  /// The vertex data changed: upload it again before the next draw and refresh the bounds.
  void MarkDirty();
  /// Grows with every MarkDirty.
  uint64_t GetVersion() const { return version; }
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  /// The box around the positions as of the last MarkDirty (or shape generation).
  const Bounds& GetBounds() const {
    if (boundsStale) RecalculateBounds();
    return bounds;
  }
  /// Triangles the indices make.
  size_t GetTriangleCount() const { return indices.size() / 3; }
  /// True when every index names a vertex and the optional streams match the positions in length.
  bool IsValid() const;

  /// A box of the given full size.
  static std::shared_ptr<Mesh> Box(glm::vec3 size = {1, 1, 1});
  /// A UV sphere.
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// A capsule along y: `height` is the full height including both caps.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20,
                                       int capRings = 8);
  /// A closed cylinder along y, `height` tall.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  /// A cone standing on its base, apex up.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  /// A ring in the xz plane: `majorRadius` to the tube's centre, `minorRadius` of the tube.
  static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.1f,
                                     int majorSegments = 32, int minorSegments = 12);
  /// A quad in the xy plane facing -z (towards a default camera).
  static std::shared_ptr<Mesh> Quad(glm::vec2 size = {1, 1});
  /// A brilliant-cut gem with flat facets: a table on top, a crown, a girdle of `radius` and a
  /// pointed pavilion below.
  static std::shared_ptr<Mesh> Gem(float radius = 0.5f, float height = 0.8f, int facets = 8);

 private:
  friend class GpuCache;
  void RecalculateBounds() const;
  /// Turns each triangle so it winds counter-clockwise around its vertices' normals.
  void FixWinding();
  // Refreshed when read, not on every change: builders that merge hundreds of shapes into one mesh
  // mark it dirty after each, and a bounds pass per shape made their cost quadratic.
  mutable Bounds bounds;
  mutable bool boundsStale = false;
  uint64_t version = 1;
  mutable std::shared_ptr<GpuMesh> gpu;
};

}  // namespace engine
