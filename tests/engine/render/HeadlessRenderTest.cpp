// The renderer's CPU side with no window: a headless backend draws nothing and leaves the engine as
// it was, and a camera's pass is put in drawing order without any GPU.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/internal/CameraPass.h"

namespace {

TEST(HeadlessRender, DrawsNothingAndLeavesTheScreenAsItWas) {
  engine::Engine engine;
  engine.GetScreen().Set(720, 1008, 0);
  engine::HeadlessBackend backend;
  engine::Renderer renderer(backend, engine);
  EXPECT_EQ(engine.GetService<engine::Renderer>(), &renderer);
  bool overlayRan = false;
  renderer.SetOverlay([&] { overlayRan = true; });
  engine.GetScene().CreateNode("Main Camera")->AddComponent<engine::Camera>();
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  // The screen decides the arena's bounds: headless it stays what the game set.
  EXPECT_EQ(engine.GetScreen().GetWidth(), 720);
  EXPECT_EQ(engine.GetScreen().GetHeight(), 1008);
  EXPECT_FALSE(overlayRan);
  int w = -1, h = -1;
  EXPECT_TRUE(renderer.ReadPixels(w, h).empty());
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(renderer.SaveScreenshot("/nonexistent/headless.png"));
  EXPECT_TRUE(backend.PumpEvents(engine));
}

class CameraPassTest : public ::testing::Test {
 protected:
  CameraPassTest() {
    engine::Node* n = engine.GetScene().CreateNode("Main Camera");
    n->SetLocalPosition({0, 1, -10});
    camera = n->AddComponent<engine::Camera>();
    frame.white = white.get();
    frame.blob = white.get();
    frame.dot = white.get();
  }
  /// A mesh at depth `z`; transparent when `alpha` is below 1.
  engine::MeshRenderer* Mesh(const char* name, float z, float alpha = 1, int order = 0) {
    engine::Node* n = engine.GetScene().CreateNode(name);
    n->SetLocalPosition({0, 1, z});
    auto material = std::make_shared<engine::Material>(
        glm::vec4(1, 1, 1, alpha), alpha < 1 ? engine::MaterialMode::Transparent : engine::MaterialMode::Lit);
    auto* m = n->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), material);
    m->sortingOrder = order;
    frame.meshes.push_back(m);
    return m;
  }
  engine::SpriteRenderer* Sprite(const char* name, float z, int order = 0) {
    engine::Node* n = engine.GetScene().CreateNode(name);
    n->SetLocalPosition({0, 1, z});
    auto* s = n->AddComponent<engine::SpriteRenderer>();
    s->sortingOrder = order;
    frame.sprites.push_back(s);
    return s;
  }
  /// The pass as a backend draws it: the opaque meshes, "|", then the transparent things by node name.
  std::vector<std::string> Build(bool aboveOverlay) {
    pass.Begin(*camera, {540, 960}, aboveOverlay);
    pass.CollectMeshes(frame);
    pass.AddBlobShadows(frame);
    pass.AddSprites(frame);
    pass.SortTransparent();
    // The shadows' quads come first in the stream, then one quad per sprite drawn in this pass; a batch
    // may cover several sprites' quads when they draw as one.
    std::vector<std::string> sprites;
    for (auto* s : frame.sprites)
      if (s->drawAboveOverlay == aboveOverlay) sprites.push_back(s->GetNode().GetName());
    const uint32_t shadowQuads = pass.GetShadows()->quadCount;
    std::vector<std::string> order;
    for (const auto& o : pass.GetOpaque()) order.push_back(o.mesh->GetNode().GetName());
    order.push_back("|");
    for (const auto& item : pass.GetTransparent()) {
      if (item.mesh) {
        order.push_back(item.mesh->GetNode().GetName());
        continue;
      }
      const engine::QuadBatch& b = pass.GetStream().GetBatches()[item.batch];
      for (uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q)
        order.push_back(sprites[q - shadowQuads]);
    }
    return order;
  }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::Texture> white = engine::Texture::Solid({1, 1, 1, 1});
  engine::RenderFrame frame;
  engine::CameraPass pass;
  std::vector<engine::PlacedGlyph> glyphs;
};

TEST_F(CameraPassTest, OpaqueFrontToBackThenTransparentBackToFrontWithStableTies) {
  Mesh("FarWall", 20);
  Mesh("NearBox", 0);
  Mesh("MiddleBox", 5);
  Mesh("Glass", 5, 0.5f);
  Sprite("FarFlash", 15);
  Sprite("Label", 5, 1);  // same depth as the glass: a higher order draws later
  Sprite("Twin", 5, 1);   // same depth and order: scene order
  const std::vector<std::string> expected = {"NearBox",  "MiddleBox", "FarWall", "|",
                                             "FarFlash", "Glass",     "Label",   "Twin"};
  EXPECT_EQ(Build(false), expected);
  // Label and Twin follow each other with one texture: one draw.
  EXPECT_EQ(pass.GetTransparent().size(), 3u);
  // A second build of the same frame gives the same order: nothing flickers.
  EXPECT_EQ(Build(false), expected);
}

TEST_F(CameraPassTest, OnlyNeighboursWithOneTextureAndBlendDrawAsOne) {
  auto picture = engine::Texture::Solid({1, 0, 0, 1});
  Sprite("A", 9);
  Sprite("B", 8);
  Sprite("Pictured", 7)->texture = picture;
  Sprite("C", 6);
  auto glow = std::make_shared<engine::Material>(glm::vec4(1), engine::MaterialMode::Additive);
  Sprite("Glowing", 5)->SetSharedMaterial(glow);
  Sprite("D", 4);
  Sprite("E", 3);
  EXPECT_EQ(Build(false), (std::vector<std::string>{"|", "A", "B", "Pictured", "C", "Glowing", "D", "E"}));
  std::vector<uint32_t> quads;
  for (const auto& item : pass.GetTransparent())
    quads.push_back(pass.GetStream().GetBatches()[item.batch].quadCount);
  EXPECT_EQ(quads, (std::vector<uint32_t>{2, 1, 1, 1, 2}));
}

TEST_F(CameraPassTest, FlaggedThingsDrawOnlyAboveTheOverlayAndCastNoShadow) {
  Mesh("Floor", 3)->castBlobShadow = true;
  engine::MeshRenderer* badge = Mesh("Badge", 1);
  badge->drawAboveOverlay = true;
  badge->castBlobShadow = true;
  Sprite("Sparkle", 2)->drawAboveOverlay = true;

  EXPECT_EQ(Build(false), (std::vector<std::string>{"Floor", "|"}));
  ASSERT_NE(pass.GetShadows(), nullptr);
  EXPECT_EQ(pass.GetShadows()->quadCount, 1u) << "only the floor's shadow";
  EXPECT_EQ(Build(true), (std::vector<std::string>{"Badge", "|", "Sparkle"}));
  EXPECT_EQ(pass.GetShadows()->quadCount, 0u);
}

TEST_F(CameraPassTest, OnlyWhatMayCoverAPixelOfTheViewIsDrawn) {
  // The camera looks along +z from (0, 1, -10) with a 60 degree view, 0.3 to 1000 units deep.
  struct Case {
    const char* name;
    glm::vec3 position;
    glm::vec3 scale;
    bool drawn;
  };
  const Case cases[] = {
      {"InFront", {0, 1, 0}, {1, 1, 1}, true},
      {"Behind", {0, 1, -20}, {1, 1, 1}, false},
      {"FarLeft", {-40, 1, 0}, {1, 1, 1}, false},
      {"AboveTheTop", {0, 30, 0}, {1, 1, 1}, false},
      {"BeyondFar", {0, 1, 1200}, {1, 1, 1}, false},
      // Its centre is out of view, but it is wide enough to reach into it.
      {"WideWallAtTheSide", {-40, 1, 0}, {80, 1, 1}, true},
      // Straddling the near plane: partly in front of the camera.
      {"AtTheCamera", {0, 1, -10}, {1, 1, 1}, true},
  };
  for (const Case& c : cases) Mesh(c.name, 0)->GetNode().SetLocalPosition(c.position);
  for (size_t i = 0; i < std::size(cases); ++i) frame.meshes[i]->GetNode().SetLocalScale(cases[i].scale);
  Sprite("SeenSprite", 2);
  engine::SpriteRenderer* aside = Sprite("SpriteAside", 2);
  aside->GetNode().SetLocalPosition({50, 1, 2});
  pass.Begin(*camera, {540, 960}, false);
  pass.CollectMeshes(frame);
  pass.AddSprites(frame);
  for (const Case& c : cases) {
    const auto& opaque = pass.GetOpaque();
    const bool drawn = std::any_of(opaque.begin(), opaque.end(),
                                   [&](const auto& o) { return o.mesh->GetNode().GetName() == c.name; });
    EXPECT_EQ(drawn, c.drawn) << c.name;
  }
  ASSERT_EQ(pass.GetTransparent().size(), 1u) << "one sprite of two is in view";
  EXPECT_EQ(pass.GetStream().GetBatches()[pass.GetTransparent()[0].batch].quadCount, 1u);
}

TEST_F(CameraPassTest, ACameraDrawsOnlyTheLayersOfItsMaskAndTheirShadows) {
  constexpr int STAGE = 30;
  Mesh("Arena", 4)->castBlobShadow = true;
  engine::MeshRenderer* model = Mesh("Model", 2);
  model->castBlobShadow = true;
  model->GetNode().SetLayer(STAGE);
  Mesh("StageGlass", 3, 0.5f)->GetNode().SetLayer(STAGE);

  EXPECT_EQ(Build(false), (std::vector<std::string>{"Model", "Arena", "|", "StageGlass"}))
      << "every layer by default";
  EXPECT_EQ(pass.GetShadows()->quadCount, 2u);
  camera->cullingMask = 1u << STAGE;
  EXPECT_TRUE(camera->DrawsLayer(STAGE));
  EXPECT_FALSE(camera->DrawsLayer(0));
  EXPECT_EQ(Build(false), (std::vector<std::string>{"Model", "|", "StageGlass"}));
  EXPECT_EQ(pass.GetShadows()->quadCount, 1u) << "only the model's shadow";
  camera->cullingMask = 0;
  EXPECT_EQ(Build(false), (std::vector<std::string>{"|"}));
}

// A 3D label with a width cap draws a long text smaller, centred where it was; a short one as it is.
TEST_F(CameraPassTest, ALabelWiderThanItsCapIsDrawnSmallerToFit) {
  std::string error;
  std::shared_ptr<engine::Font> font = engine::Font::FindDefault(error);
  ASSERT_NE(font, nullptr) << error;
  frame.defaultFont = font.get();
  engine::Node* n = engine.GetScene().CreateNode("Name");
  n->SetLocalPosition({0, 1, 0});
  auto* label = n->AddComponent<engine::TextMesh>();
  label->characterSize = 0.15f;
  label->maxWidth = 0.84f;
  frame.texts.push_back(label);
  // The x extent of the glyph quads drawn.
  auto drawnWidth = [&](const std::string& text) {
    label->text = text;
    pass.Begin(*camera, {540, 960}, false);
    pass.AddTexts(frame);
    float lo = 1e9f, hi = -1e9f;
    for (const engine::QuadVertex& v : pass.GetStream().GetVertices()) {
      lo = std::min(lo, v.position[0]);
      hi = std::max(hi, v.position[0]);
    }
    return std::pair{lo, hi};
  };
  const auto [shortLo, shortHi] = drawnWidth("Kip");
  EXPECT_NEAR(shortHi - shortLo, font->Layout("Kip", 0.15f, label->alignment, 1, 64, glyphs).x, 0.02f)
      << "a text inside its cap keeps its size";
  const auto [longLo, longHi] = drawnWidth("WWWWWWWWWWWW");
  EXPECT_LE(longHi - longLo, 0.84f + 1e-3f);
  EXPECT_GT(longHi - longLo, 0.7f) << "shrunk to the cap, not beyond";
  EXPECT_NEAR(longLo + longHi, 0, 0.01f) << "still centred on its node (up to the glyphs' side bearings)";
}

}  // namespace
