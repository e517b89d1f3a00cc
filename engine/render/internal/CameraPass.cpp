/*
 * Turns one camera's share of a RenderFrame into sorted draw lists on the CPU. Begin fixes the
 * matrices, frustum planes and camera axes that the later steps read, and empties the lists, so it
 * must come first. The collecting steps then filter by layer and overlay; meshes go into lists of
 * their own or among the transparent items, while sprites, texts and particles write quads to the
 * shared stream and queue an item holding the batch index. SortTransparent has to follow them,
 * since it reorders and merges what they queued. The lists are read before End clears the stream.
 */
#include "engine/render/internal/CameraPass.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace {

// FNV-1a over the bytes of what a static layer's pixels depend on.
class KeyHash {
 public:
  // Hashes the object's raw bytes, so a pointer counts by its address and not by what it points
  // to, and a type with padding could give different hashes for equal values.
  template <typename T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  }
  // Goes field by field so that padding and owning pointers stay out of the hash. A material
  // property that affects pixels must be added here too, or a kept layer would go on showing its
  // old value.
  void AddMaterial(const Material& m) {
    Add(m.color);
    Add(m.mode);
    Add(m.mainTexture.get());
    // The address alone would miss new pixels in the same texture object; the version catches
    // them.
    Add(m.mainTexture ? m.mainTexture->GetVersion() : 0);
    Add(m.mainTextureScale);
    Add(m.mainTextureOffset);
    Add(m.emission);
    Add(m.specular);
    Add(m.shininess);
    Add(m.rim);
    Add(m.doubleSided);
  }
  uint64_t Get() const { return hash; }

 private:
  uint64_t hash = 14695981039346656037ull;
};

// A render target's pixels change without a new version: what shows one is drawn every frame.
bool Keepable(const MeshRenderer& m) {
  const auto& material = m.GetSharedMaterial();
  return m.isStatic && !(material && material->mainTexture && material->mainTexture->IsRenderTarget());
}

}  // namespace

// The glyph list is scratch space that AddTexts reuses for one label after another.
CameraPass::CameraPass() {
  stream.Reserve(4096, 256);
  items.reserve(256);
  opaque.reserve(256);
  staticOpaque.reserve(64);
  glyphs.reserve(512);
}

void CameraPass::Begin(const Camera& camera, glm::ivec2 size, bool above, bool keep) {
  // Only the address is kept, and CollectMeshes reads the background colour through it, so the
  // camera must outlive that call.
  viewer = &camera;
  keepStatic = keep;
  // A minimised window reports 0 × 0; at least one pixel per side keeps the divisions below
  // finite.
  targetSize = glm::max(size, glm::ivec2(1));
  const glm::vec2 pixels(targetSize);
  const glm::mat4 view = camera.GetProjectionMatrix(pixels.x / pixels.y) * camera.GetViewMatrix();
  // The lens shift moves the picture in clip space, by two units per target width.
  glm::mat4 shift(1);
  // Being in the translation column, the shift is multiplied by w and survives the perspective
  // divide unchanged: 10 pixels on a 500 pixel wide target move the picture by 0.04 at any depth.
  shift[3][0] = 2.0f * camera.lensShift.x / pixels.x;
  shift[3][1] = 2.0f * camera.lensShift.y / pixels.y;
  viewProjection = shift * view;
  // For a 1280 × 720 target the margin is 1280 / 32 = 40 pixels on both axes, and x is scaled by
  // 1280 / 1360, so the wider layer shows more scenery at the same pixel size.
  staticMargin = keep ? std::max(targetSize.x, targetSize.y) / 32 : 0;
  glm::mat4 widen(1);
  widen[0][0] = pixels.x / (pixels.x + 2.0f * float(staticMargin));
  widen[1][1] = pixels.y / (pixels.y + 2.0f * float(staticMargin));
  staticViewProjection = widen * view;
  staticShift = glm::ivec2(glm::round(camera.lensShift));
  // Rounding must leave the shift as it was: 3.5 pixels fails because a copy can only move by
  // whole pixels, and 41 fails with a margin of 40 because the copy would reach past the layer's
  // edge.
  canCopyStatic = keep && glm::vec2(staticShift) == camera.lensShift &&
                  std::abs(staticShift.x) <= staticMargin && std::abs(staticShift.y) <= staticMargin;
  // Kept scenery is culled against the widened view, which holds every view it may be copied into.
  const glm::mat4& culling = keep ? staticViewProjection : viewProjection;
  // Each side of the clip volume, -w <= x, y, z <= w, read back as a plane in world space.
  const glm::vec4 rowX(culling[0][0], culling[1][0], culling[2][0], culling[3][0]);
  const glm::vec4 rowY(culling[0][1], culling[1][1], culling[2][1], culling[3][1]);
  const glm::vec4 rowZ(culling[0][2], culling[1][2], culling[2][2], culling[3][2]);
  const glm::vec4 rowW(culling[0][3], culling[1][3], culling[2][3], culling[3][3]);
  // From -w <= x follows w + x >= 0, and from x <= w follows w - x >= 0, so a point inside gives a
  // value of zero or more for all six.
  const glm::vec4 sides[6] = {rowW + rowX, rowW - rowX, rowW + rowY, rowW - rowY, rowW + rowZ, rowW - rowZ};
  for (int i = 0; i < 6; ++i) {
    const float length = glm::length(glm::vec3(sides[i]));
    // Unit normals make the plane values distances in world units, which MayShow compares with a
    // radius. A side without a direction becomes a plane that rejects nothing.
    planes[i] = length > 0 ? sides[i] / length : glm::vec4(0, 0, 0, 1);
  }
  const Node& node = camera.GetNode();
  cameraPosition = node.GetPosition();
  const glm::quat rotation = node.GetRotation();
  cameraForward = rotation * glm::vec3(0, 0, 1);
  cameraRight = rotation * glm::vec3(1, 0, 0);
  cameraUp = rotation * glm::vec3(0, 1, 0);
  aboveOverlay = above;
  cullingMask = camera.cullingMask;
  stream.Clear();
  items.clear();
  opaque.clear();
  staticOpaque.clear();
  // Stays 0 for a pass that does not keep static meshes apart.
  staticKey = 0;
  hasShadows = false;
}

bool CameraPass::MayShow(const Bounds& local, const glm::mat4& model) const {
  const glm::vec3 centre = glm::vec3(model * glm::vec4(local.GetCenter(), 1.0f));
  // The largest axis scale is used so that uneven scaling does not shrink the sphere: a 2 × 2 × 1
  // box has a diagonal of 3, and with scales 1, 1 and 2 the radius is 1.5 * 2 = 3.
  const float scale = std::max(
      {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  const float radius = glm::length(local.GetSize()) * 0.5f * scale;
  for (const glm::vec4& plane : planes) {
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  }
  return true;
}

bool CameraPass::MayShow(const glm::vec3 (&corners)[4]) const {
  for (const glm::vec4& plane : planes) {
    // All corners must be outside the same side. A big quad can have each corner outside some side
    // and still cover the middle of the view.
    bool allOutside = true;
    for (const glm::vec3& c : corners) allOutside = allOutside && glm::dot(glm::vec3(plane), c) + plane.w < 0;
    if (allOutside) return false;
  }
  return true;
}

// Meshes outside the view are left out: a camera's pass costs what it shows, so an icon camera draws
// its own stage, not the whole scene.
void CameraPass::CollectMeshes(const RenderFrame& frame) {
  for (MeshRenderer* m : frame.meshes) {
    if (!Drawn(m->GetNode(), m->drawAboveOverlay)) continue;
    // The mesh is used without a null check, so the frame must list only renderers that have one.
    if (!MayShow(m->mesh->GetBounds(), m->GetNode().GetWorldMatrix())) continue;
    const auto& material = m->GetSharedMaterial();
    const float distance = DistanceOf(m->GetNode().GetPosition());
    // Transparency is tested first, so a static mesh with a transparent material is still sorted
    // and blended with the other items. A mesh without a material counts as opaque.
    if (material && material->IsTransparent())
      items.push_back({distance, m->sortingOrder, m, 0, items.size()});
    else if (keepStatic && Keepable(*m))
      staticOpaque.push_back({distance, staticOpaque.size(), m});
    else
      opaque.push_back({distance, opaque.size(), m});
  }
  // Front to back, so hidden fragments fail the depth test before they are shaded.
  auto frontToBack = [](const Opaque& a, const Opaque& b) {
    // Equal distances fall back to collection order, because std::sort alone may swap equal
    // elements from frame to frame.
    return a.distance != b.distance ? a.distance < b.distance : a.sequence < b.sequence;
  };
  std::sort(opaque.begin(), opaque.end(), frontToBack);
  if (!keepStatic) return;
  std::sort(staticOpaque.begin(), staticOpaque.end(), frontToBack);
  KeyHash key;
  // The unshifted matrix goes in, and the culling used it too, so a change of lens shift alone
  // leaves the key as it was and the kept layer stays usable.
  key.Add(staticViewProjection);
  key.Add(targetSize);
  key.Add(cameraPosition);
  key.Add(viewer->backgroundColor);
  key.Add(frame.light.direction);
  key.Add(frame.light.color);
  key.Add(frame.light.skyColor);
  key.Add(frame.light.groundColor);
  key.Add(frame.light.rimColor);
  static const Material DEFAULT_MATERIAL;
  // Runs after the sort, as the hash depends on order. A mesh that enters or leaves the list
  // changes the key through its address.
  for (const Opaque& o : staticOpaque) {
    const MeshRenderer& m = *o.mesh;
    key.Add(&m);
    key.Add(m.GetNode().GetWorldMatrix());
    key.Add(m.mesh.get());
    key.Add(m.mesh->GetVersion());
    key.AddMaterial(m.GetSharedMaterial() ? *m.GetSharedMaterial() : DEFAULT_MATERIAL);
  }
  staticKey = key.Get();
}

void CameraPass::AddBlobShadows(const RenderFrame& frame) {
  shadowBatch = stream.BeginBatch(frame.blob, nullptr, MaterialMode::Transparent);
  // Set even if nothing casts a shadow, so GetShadows may return a batch with no quads.
  hasShadows = true;
  auto add = [&](const RenderComponent& c, float fallbackRadius) {
    if (!c.castBlobShadow || c.drawAboveOverlay || aboveOverlay) return;
    const Node& n = c.GetNode();
    if (!Drawn(n, false)) return;
    const glm::vec3 p = n.GetPosition();
    // Anything whose origin is below the floor plane y = 0 casts no shadow.
    if (p.y < 0) return;
    const glm::vec3 scale = n.GetLossyScale();
    float radius =
        (c.blobShadowRadius > 0 ? c.blobShadowRadius : fallbackRadius) * std::max(scale.x, scale.z);
    // Higher objects cast a larger, fainter shadow, which reads as height.
    const float lift = std::clamp(p.y / 8.0f, 0.0f, 1.0f);
    // At height 4 lift is 0.5, giving 1.25 times the radius and 0.625 of the strength; from height
    // 8 up it stays at 1.5 times and 0.25.
    radius *= 1.0f + 0.5f * lift;
    const float alpha = frame.light.blobShadowStrength * (1.0f - 0.75f * lift);
    // Just above y = 0, so the disc does not fight for depth with a floor at that height.
    const float y = 0.01f;
    const glm::vec3 corners[4] = {{p.x - radius, y, p.z - radius},
                                  {p.x + radius, y, p.z - radius},
                                  {p.x - radius, y, p.z + radius},
                                  {p.x + radius, y, p.z + radius}};
    stream.AppendQuad(corners, {0, 0, 1, 1}, {0, 0, 0, alpha}, false);
  };
  for (MeshRenderer* m : frame.meshes) {
    const glm::vec3 size = m->mesh->GetBounds().GetSize();
    // Half the wider horizontal side of the unscaled bounds; the lambda applies the node's scale.
    add(*m, std::max(size.x, size.z) * 0.5f);
  }
  for (SpriteRenderer* s : frame.sprites) add(*s, s->size.x * 0.5f);
  stream.EndBatch(shadowBatch);
}

void CameraPass::AddSprites(const RenderFrame& frame) {
  for (SpriteRenderer* s : frame.sprites) {
    if (!Drawn(s->GetNode(), s->drawAboveOverlay)) continue;
    const Texture* texture = s->GetDrawnTexture();
    const Node& n = s->GetNode();
    glm::vec3 corners[4];
    // The pivot is a fraction of the size that lands on the node's origin: pivot (0.5, 0) with
    // size (2, 4) spans x from -1 to 1 and y from 0 to 4.
    const glm::vec2 lo = -s->pivot * s->size, hi = (glm::vec2(1) - s->pivot) * s->size;
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    if (s->billboard) {
      // A billboard takes position and scale from its node but ignores its rotation, as the
      // camera's axes replace it.
      const glm::vec3 origin = n.GetPosition(), scale = n.GetLossyScale();
      for (int i = 0; i < 4; ++i)
        corners[i] = origin + cameraRight * (local[i].x * scale.x) + cameraUp * (local[i].y * scale.y);
    } else {
      const glm::mat4 model = n.GetWorldMatrix();
      for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(model * glm::vec4(local[i], 0, 1));
    }
    // Tested before BeginBatch, so a hidden sprite leaves no empty batch behind.
    if (!MayShow(corners)) continue;
    const size_t b = stream.BeginBatch(texture ? texture : frame.white, nullptr, s->GetDrawnMode());
    stream.AppendQuad(corners, s->GetFrameUv(), s->GetDrawnColor(), texture && texture->IsRenderTarget());
    stream.EndBatch(b);
    items.push_back({DistanceOf(n.GetPosition()), s->sortingOrder, nullptr, b, items.size()});
  }
}

void CameraPass::AddTexts(const RenderFrame& frame) {
  for (TextMesh* t : frame.texts) {
    if (!Drawn(t->GetNode(), t->drawAboveOverlay)) continue;
    Font* font = t->font ? t->font.get() : frame.defaultFont;
    if (!font) continue;
    const glm::vec2 laidOut =
        font->Layout(t->text, t->GetEmSize(), t->alignment, t->lineSpacing, t->rasterPixels, glyphs);
    // Shrinks only, and in both directions: a label laid out 10 wide with maxWidth 4 is drawn at
    // 0.4 of its size. The anchor offset uses the shrunk size, so the label stays on its anchor.
    const float fit = t->maxWidth > 0 && laidOut.x > t->maxWidth ? t->maxWidth / laidOut.x : 1.0f;
    const glm::vec2 offset = Font::AnchorOffset(t->anchor, laidOut * fit);
    const Node& n = t->GetNode();
    const glm::mat4 model = n.GetWorldMatrix();
    const size_t b = stream.BeginBatch(font->GetAtlas().get(), font->GetAtlas(), MaterialMode::Transparent);
    for (const PlacedGlyph& g : glyphs) {
      const glm::vec2 lo = g.min * fit + offset, hi = g.max * fit + offset;
      const glm::vec3 corners[4] = {
          glm::vec3(model * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(model * glm::vec4(hi.x, lo.y, 0, 1)),
          glm::vec3(model * glm::vec4(lo.x, hi.y, 0, 1)), glm::vec3(model * glm::vec4(hi.x, hi.y, 0, 1))};
      // The v coordinates go in swapped, unlike u; in plain order each glyph would be mirrored top
      // to bottom.
      stream.AppendQuad(corners, {g.uvMin.x, g.uvMax.y, g.uvMax.x, g.uvMin.y}, t->color, false);
    }
    stream.EndBatch(b);
    items.push_back({DistanceOf(n.GetPosition()), t->sortingOrder, nullptr, b, items.size()});
  }
}

void CameraPass::AddParticles(const RenderFrame& frame) {
  for (ParticleSystem* ps : frame.particles) {
    if (!Drawn(ps->GetNode(), ps->drawAboveOverlay)) continue;
    const Node& n = ps->GetNode();
    const bool local = ps->simulationSpace == SimulationSpace::Local;
    const glm::mat4 model = n.GetWorldMatrix();
    const Texture* texture = ps->texture ? ps->texture.get() : frame.dot;
    const size_t b = stream.BeginBatch(texture, nullptr, ps->blendMode);
    for (const Particle& p : ps->GetParticles()) {
      // Local particles follow the node's present transform; the others already hold world
      // positions and stay behind when it moves.
      const glm::vec3 centre = local ? glm::vec3(model * glm::vec4(p.position, 1)) : p.position;
      const float half = ps->GetSize(p) * 0.5f;
      const float a = glm::radians(p.rotation);
      const float c = std::cos(a) * half, s = std::sin(a) * half;
      // The camera's axes turned by the particle's angle and scaled to half its size: at 90
      // degrees right becomes cameraUp * half and up becomes -cameraRight * half.
      const glm::vec3 right = cameraRight * c + cameraUp * s;
      const glm::vec3 up = cameraUp * c - cameraRight * s;
      const glm::vec3 corners[4] = {centre - right - up, centre + right - up, centre - right + up,
                                    centre + right + up};
      stream.AppendQuad(corners, {0, 0, 1, 1}, ps->GetColor(p), texture->IsRenderTarget());
    }
    stream.EndBatch(b);
    // The whole system sorts as one item at its node's position; its particles keep their own list
    // order.
    items.push_back({DistanceOf(n.GetPosition()), 0, nullptr, b, items.size()});
  }
}

void CameraPass::SortTransparent() {
  // std::sort with an explicit tie-break: stable_sort would allocate a buffer every frame.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Farthest first, then the lower sorting order, so at equal distance a higher order is painted
    // on top.
    if (a.distance != b.distance) return a.distance > b.distance;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  // Batches drawn one after the other that lie one after the other in the stream, with one texture and
  // one blend mode, are one draw: the quads keep their order, so the blending does too (the side boards'
  // six slogans, the five light pools).
  std::vector<QuadBatch>& batches = stream.GetBatches();
  // Compacts in place: kept never passes i, so no unread item is overwritten.
  size_t kept = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (kept > 0 && !items[i].mesh && !items[kept - 1].mesh) {
      QuadBatch& run = batches[items[kept - 1].batch];
      const QuadBatch& next = batches[items[i].batch];
      // A run starting at quad 10 with 2 quads takes in a batch that starts at 12. A mesh or a gap
      // in between ends the run, as one draw covers only consecutive quads.
      if (next.texture == run.texture && next.mode == run.mode &&
          next.firstQuad == run.firstQuad + run.quadCount) {
        // The absorbed batch stays in the stream but no item refers to it, so drawing has to go
        // through the items and not the batch list.
        run.quadCount += next.quadCount;
        continue;
      }
    }
    items[kept++] = items[i];
  }
  items.resize(kept);
}

// The items' batch indexes and hasShadows are not reset until the next Begin, so do not use them
// or GetShadows after this call.
void CameraPass::End() { stream.Clear(); }

const QuadBatch* CameraPass::GetShadows() const {
  // Points into the stream's own batch vector, so do not hold it across calls that add or clear
  // batches.
  return hasShadows ? &stream.GetBatches()[shadowBatch] : nullptr;
}

}  // namespace engine
