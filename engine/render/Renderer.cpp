// Index: set-up and the default pictures · gathering the scene · the 2D overlay · screenshots.

#include "engine/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/internal/RenderFrame.h"

namespace engine {

namespace {

// A scene without a Light is lit from above and right of a default camera, into the scene.
constexpr glm::vec3 DEFAULT_LIGHT_DIRECTION{-0.35f, -0.8f, 0.5f};

/// A white disc fading to transparent at its edge: the default particle and, darkened, blob shadows.
std::shared_ptr<Texture> MakeSoftDisc(int size, float hardness) {
  // The pixel buffer is filled first and handed over in one SetPixels call, so the texture's
  // version rises once instead of once per pixel.
  auto t = std::make_shared<Texture>(size, size);
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres, mapped to -1..1: with size 64, x = 0 gives -0.984 and x = 63
      // gives 0.984, so the disc is symmetric.
      float dx = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f,
            dy = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      // Opaque out to d = hardness, then falling to 0 at d = 1; with hardness 0.15, d = 0.575
      // gives 0.5. Corners lie beyond 1 and clamp to 0. Hardness must stay below 1, or this
      // divides by zero.
      float a = std::clamp((1.0f - d) / (1.0f - hardness), 0.0f, 1.0f);
      // Smoothstep: the slope is zero at both ends, so the fade starts and stops without a visible
      // ring.
      a = a * a * (3.0f - 2.0f * a);
      uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = ColorByte(a);
    }
  }
  t->SetPixels(std::move(px));
  return t;
}

// With no light, the colours come from a default-constructed Light, but the direction comes from
// the constant above.
FrameLight LightOf(const Light* light) {
  static const Light DEFAULT_LIGHT;
  const Light& l = light ? *light : DEFAULT_LIGHT;
  const glm::vec3 direction = light ? light->GetDirection() : DEFAULT_LIGHT_DIRECTION;
  FrameLight out;
  // Normalising a vector of almost no length would give NaNs, so such a light shines straight
  // down.
  out.direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, -1, 0);
  out.color = l.color;
  out.skyColor = l.skyColor;
  out.groundColor = l.groundColor;
  out.rimColor = l.rimColor;
  out.blobShadowStrength = l.blobShadowStrength;
  return out;
}

// Clip rectangles are stored as x, y, width, height, not as two corners; the clip code below
// depends on that.
glm::ivec4 FullClip(glm::ivec2 size) { return {0, 0, size.x, size.y}; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Set-up and the default pictures

Renderer::Renderer(RenderBackend& b, Engine& e)
    : backend(b),
      engine(e),
      white(Texture::Solid({1, 1, 1, 1})),
      dot(MakeSoftDisc(64, 0.0f)),
      blob(MakeSoftDisc(64, 0.15f)),
      frame(std::make_unique<RenderFrame>()) {
  // Gather clears and refills these lists each frame. Clearing keeps the capacity, so they
  // allocate again only when a scene outgrows these counts.
  RenderFrame& f = *frame;
  f.cameras.reserve(32);
  f.meshes.reserve(1024);
  f.sprites.reserve(256);
  f.texts.reserve(64);
  f.particles.reserve(64);
  f.overlay.Reserve(1024, 256);
  // The frame gets plain pointers; the shared_ptr members own the pictures, so replacing one means
  // updating its pointer here too.
  f.white = white.get();
  f.dot = dot.get();
  f.blob = blob.get();
  glyphs.reserve(512);

  engine.AddSystem(this);
  engine.SetService<Renderer>(this);
  const glm::ivec2 size = backend.GetDrawableSize();
  if (size.x > 0 && size.y > 0) engine.GetScreen().Set(size.x, size.y, backend.GetDpi());
}

Renderer::~Renderer() {
  engine.RemoveSystem(this);
  // A later renderer may have taken over the service entry, so only our own is cleared.
  if (engine.GetService<Renderer>() == this) engine.SetService<Renderer>(nullptr);
}

void Renderer::Finish() { backend.Finish(); }

// Looking the font up costs a fontconfig scan: a headless run without text never pays it.
const std::shared_ptr<Font>& Renderer::GetDefaultFont() {
  if (!fontSearched) {
    // Set before the search, so a failed search is neither repeated nor logged again; later calls
    // return the null pointer.
    fontSearched = true;
    std::string error;
    defaultFont = Font::FindDefault(error);
    if (!defaultFont) Log::Error("No font for text: {}", error);
  }
  return defaultFont;
}

// ---------------------------------------------------------------------------------------------------
// Gathering the scene

void Renderer::Render() {
  // Reset before the early return, so a skipped frame does not keep reporting the cost of the one
  // before.
  stats = {};
  const glm::ivec2 drawable = backend.GetDrawableSize();
  if (drawable.x <= 0 || drawable.y <= 0) return;  // headless or minimised: nothing to draw into
  // Must be set before the overlay runs: GetOverlaySize and the default clip rectangle read it.
  frame->size = drawable;
  Gather();
  // The lists are already filled here, so a component that the drawer enables is first gathered in
  // the next frame.
  RunOverlay();
  backend.Draw(*frame, stats);
  // Let go of atlases kept alive for this frame.
  frame->overlay.Clear();
}

void Renderer::Gather() {
  RenderFrame& f = *frame;
  f.cameras.clear();
  f.meshes.clear();
  f.sprites.clear();
  f.texts.clear();
  f.particles.clear();
  // The loops below only ever turn this on, so it has to be reset for each frame.
  f.anyAboveOverlay = false;
  Scene& scene = engine.GetScene();
  for (MeshRenderer* m : scene.GetComponentsOfType<MeshRenderer>()) {
    if (!m->mesh || !m->IsActiveAndEnabled()) continue;
    f.meshes.push_back(m);
    f.anyAboveOverlay |= m->drawAboveOverlay;
  }
  for (SpriteRenderer* s : scene.GetComponentsOfType<SpriteRenderer>()) {
    if (!s->IsActiveAndEnabled()) continue;
    f.sprites.push_back(s);
    f.anyAboveOverlay |= s->drawAboveOverlay;
  }
  for (TextMesh* t : scene.GetComponentsOfType<TextMesh>()) {
    if (t->text.empty() || !t->IsActiveAndEnabled()) continue;
    f.texts.push_back(t);
    f.anyAboveOverlay |= t->drawAboveOverlay;
  }
  for (ParticleSystem* p : scene.GetComponentsOfType<ParticleSystem>()) {
    if (p->GetParticleCount() == 0 || !p->IsActiveAndEnabled()) continue;
    f.particles.push_back(p);
    f.anyAboveOverlay |= p->drawAboveOverlay;
  }
  for (Camera* cam : scene.GetComponentsOfType<Camera>()) {
    if (cam->IsActiveAndEnabled()) f.cameras.push_back(cam);
  }
  // The first active light in the scene's order lights everything; later ones are ignored.
  const Light* light = nullptr;
  for (const Light* l : scene.GetComponentsOfType<Light>()) {
    if (l->IsActiveAndEnabled()) {
      light = l;
      break;
    }
  }
  f.light = LightOf(light);
  // Looked up as soon as one text is visible, even if that text brings its own font.
  f.defaultFont = f.texts.empty() ? nullptr : GetDefaultFont().get();
  // Cameras that draw into textures go first, so icons are fresh in the same frame's views; then by
  // depth. An insertion sort: stable, few cameras, and no allocation.
  auto before = [](const Camera* a, const Camera* b) {
    bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
    if (at != bt) return at;
    return a->depth < b->depth;
  };
  // Cameras with depths 1 and 0, then a texture camera with depth 5, end up as texture camera, 0,
  // 1. The comparison is strict, so equal cameras are never swapped and keep the scene's order.
  for (size_t i = 1; i < f.cameras.size(); ++i) {
    for (size_t j = i; j > 0 && before(f.cameras[j], f.cameras[j - 1]); --j)
      std::swap(f.cameras[j], f.cameras[j - 1]);
  }
}

// ---------------------------------------------------------------------------------------------------
// The 2D overlay

void Renderer::RunOverlay() {
  frame->overlay.Clear();
  // A push left without its pop in one frame must not clip the next one.
  clipStack.clear();
  if (!overlay) return;
  inOverlay = true;
  overlay();
  inOverlay = false;
}

void Renderer::SetOverlay(std::function<void()> drawer) { overlay = std::move(drawer); }

glm::vec2 Renderer::GetOverlaySize() const { return frame->size; }

void Renderer::DrawQuad2D(const Quad2D& q) {
  // Anything added outside the drawer would be lost anyway, since RunOverlay clears the stream
  // before it starts.
  if (!inOverlay) {
    Log::Warn("DrawQuad2D outside the overlay is ignored");
    return;
  }
  QuadStream& stream = frame->overlay;
  // Plain colour uses the white texture: multiplying by white leaves the colour as it is, and such
  // quads batch together.
  const Texture* tex = q.texture ? q.texture : white.get();
  const glm::ivec4 clip = clipStack.empty() ? FullClip(frame->size) : clipStack.back();
  // Tested before a batch begins, so a fully clipped quad leaves no empty batch behind.
  if (clip.z <= 0 || clip.w <= 0) return;
  // Consecutive quads with the same texture and clip share one draw.
  std::vector<QuadBatch>& batches = stream.GetBatches();
  // Only the last batch is a candidate, because overlapping quads must paint in call order:
  // textures A, B, A make three batches.
  if (batches.empty() || batches.back().texture != tex || batches.back().clip != clip)
    stream.BeginBatch(tex, nullptr, MaterialMode::Transparent, clip);
  glm::vec3 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {q.corners[i], 0};
  stream.AppendQuad(corners, q.uv, q.color, tex->IsRenderTarget());
  // `batches` refers to the stream's own list, so its last entry is the batch in use, whether just
  // begun or continued.
  stream.EndBatch(batches.size() - 1);
}

void Renderer::DrawRect2D(glm::vec2 min, glm::vec2 max, const glm::vec4& color, const Texture* texture,
                          const glm::vec4& uv) {
  Quad2D q;
  // The corners go row by row, not around the outline; swapping the last two would cross the quad.
  q.corners[0] = min;
  q.corners[1] = {max.x, min.y};
  q.corners[2] = {min.x, max.y};
  q.corners[3] = max;
  q.uv = uv;
  q.color = color;
  q.texture = texture;
  DrawQuad2D(q);
}

void Renderer::DrawText2D(Font& font, std::string_view utf8, glm::vec2 position, float pixelSize,
                          const glm::vec4& color, TextAlignment alignment, TextAnchor anchor,
                          float lineSpacing) {
  // `glyphs` is scratch space shared by all text calls, and its contents last only until the next
  // one.
  glm::vec2 extent = font.Layout(utf8, pixelSize, alignment, lineSpacing, pixelSize, glyphs);
  glm::vec2 origin = position + Font::AnchorOffset(anchor, extent);
  // Fetched after Layout, which may have moved the font to a new atlas; the glyph uvs must match
  // the texture drawn.
  const Texture* atlas = font.GetAtlas().get();
  for (const PlacedGlyph& g : glyphs) {
    // Quad2D wants the top-left uv first, and a glyph's top edge has uvMax.y, so the two y values
    // trade places.
    DrawRect2D(origin + g.min, origin + g.max, color, atlas, {g.uvMin.x, g.uvMax.y, g.uvMax.x, g.uvMin.y});
  }
  // The atlas may be replaced when it grows; the batch keeps the one these glyphs refer to.
  std::vector<QuadBatch>& batches = frame->overlay.GetBatches();
  // The texture check matters when no glyph was added, as under an empty clip: the last batch then
  // may belong to another picture.
  if (!glyphs.empty() && !batches.empty() && batches.back().texture == atlas)
    batches.back().keep = font.GetAtlas();
}

void Renderer::PushClipRect2D(glm::vec2 min, glm::vec2 max) {
  glm::ivec4 outer = clipStack.empty() ? FullClip(frame->size) : clipStack.back();
  // Rounds outwards, so partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21, a width
  // of 11.
  int x0 = std::max(outer.x, int(std::floor(min.x))), y0 = std::max(outer.y, int(std::floor(min.y)));
  int x1 = std::min(outer.x + outer.z, int(std::ceil(max.x))),
      y1 = std::min(outer.y + outer.w, int(std::ceil(max.y)));
  // Rectangles that don't overlap give a zero size, which is still pushed so that the matching pop
  // removes this entry and not the outer one.
  clipStack.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void Renderer::PopClipRect2D() {
  if (!clipStack.empty()) clipStack.pop_back();
}

// ---------------------------------------------------------------------------------------------------
// Screenshots

std::vector<uint8_t> Renderer::ReadPixels(int& width, int& height) {
  return backend.ReadPixels(width, height);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> rows = backend.ReadPixels(w, h);
  if (rows.empty()) {
    Log::Error("No frame rendered yet for the screenshot {}", path);
    return false;
  }
  // Four channels and a stride of w * 4: the rows are tightly packed, top row first, as the PNG
  // writer expects.
  if (!stbi_write_png(path.c_str(), w, h, 4, rows.data(), w * 4)) {
    Log::Error("Cannot write the screenshot {}", path);
    return false;
  }
  Log::Info("Screenshot {}x{} written to {}", w, h, path);
  return true;
}

}  // namespace engine
