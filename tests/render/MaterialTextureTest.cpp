/*
 * Checks rendering data without opening a window: when a renderer's material is shared or copied,
 * what a texture keeps through a PNG file and refuses as input, and which part of an atlas or
 * which texture a sprite draws for a frame number. Each test builds its own objects, so the tests
 * do not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {

TEST(MaterialTest, GetMaterialCopiesOnFirstCallOnly) {
  engine::Engine e;
  auto shared = std::make_shared<engine::Material>(glm::vec4(1, 0, 0, 1));
  auto* a = e.GetScene().CreateNode("A")->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), shared);
  auto* b = e.GetScene().CreateNode("B")->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), shared);
  engine::Material& own = a->GetMaterial();
  own.color.a = 0.25f;
  // The same address means the second call made no new copy, so `own` stays valid and later
  // changes land in one place.
  EXPECT_EQ(&a->GetMaterial(), &own);
  EXPECT_EQ(shared->color.a, 1.0f);
  EXPECT_EQ(b->GetSharedMaterial(), shared);
  // A copy made by Instantiate shares the original's material until it asks for its own.
  engine::Node* copy = e.GetScene().Instantiate(a->GetNode());
  auto* c = copy->GetComponent<engine::MeshRenderer>();
  // The copy points at A's own material, not at the one A and B began with. Only its GetMaterial
  // call separates them: C then has alpha 0.5 and A keeps 0.25.
  EXPECT_EQ(c->GetSharedMaterial().get(), &own);
  c->GetMaterial().color.a = 0.5f;
  EXPECT_EQ(own.color.a, 0.25f);
}

TEST(TextureTest, PixelsRoundTripThroughAPngFile) {
  engine::Texture t(3, 2);
  t.SetPixel(0, 0, {1, 0, 0, 1});
  t.SetPixel(2, 1, {0, 0, 1, 0.5f});
  std::string path = (std::filesystem::temp_directory_path() / "rr_texture_test.png").string();
  ASSERT_TRUE(t.SavePng(path));
  std::string error;
  auto loaded = engine::Texture::Load(path, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->GetWidth(), 3);
  EXPECT_EQ(loaded->GetPixel(0, 0), glm::vec4(1, 0, 0, 1));
  // Half cannot be held exactly in eight bits: 127 or 128 of 255 reads as about 0.498 or 0.502,
  // hence the tolerance. Zero and one are exact.
  EXPECT_NEAR(loaded->GetPixel(2, 1).a, 0.5f, 0.01f);
  // A point outside the texture reads as transparent black, not as the nearest edge pixel.
  EXPECT_EQ(loaded->GetPixel(5, 5), glm::vec4(0));
  EXPECT_FALSE(engine::Texture::Load("/nonexistent.png", error));
  EXPECT_NE(error.find("/nonexistent.png"), std::string::npos);
  // A wrong-sized pixel array is refused and changes nothing.
  uint64_t version = t.GetVersion();
  // Five bytes cannot fill six pixels. The unchanged version shows that the refused call did not
  // mark the texture as altered.
  EXPECT_FALSE(t.SetPixels(std::vector<uint8_t>(5)));
  EXPECT_EQ(t.GetVersion(), version);
}

// The grid has 4 columns and 2 rows, so frame 5 is column 1 of row 1: u from 0.25 to 0.5, v from
// 0.5 to 1. Frame 8 wraps to 0 and -1 to 7, the last cell; a plain C++ remainder would leave -1
// negative. Quarters and halves are exact in floating point, so the values can be compared for
// equality.
TEST(SpriteTest, FlipBookFramesWalkTheAtlasAndWrap) {
  engine::Engine e;
  auto* s = e.GetScene().CreateNode("Flame")->AddComponent<engine::SpriteRenderer>();
  s->atlasGrid = {4, 2};
  struct Case {
    int frame;
    glm::vec4 uv;
  };
  for (Case c : {Case{0, {0, 0, 0.25f, 0.5f}}, Case{5, {0.25f, 0.5f, 0.5f, 1}}, Case{8, {0, 0, 0.25f, 0.5f}},
                 Case{-1, {0.75f, 0.5f, 1, 1}}}) {
    s->frame = c.frame;
    EXPECT_EQ(s->GetFrameUv(), c.uv) << c.frame;
  }
  auto a = engine::Texture::Solid({1, 0, 0, 1}), b = engine::Texture::Solid({0, 1, 0, 1});
  s->frames = {a, b};
  // With two textures in `frames`, 3 wraps to index 1, the second one.
  s->frame = 3;
  EXPECT_EQ(s->GetDrawnTexture(), b.get());
}

}  // namespace
