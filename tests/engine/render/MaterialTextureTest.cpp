/*
 * Covers when materials and textures are shared, copied or filled in, and which part of a texture
 * a sprite shows. A material stays shared between renderers until one asks for its own copy, and a
 * painted texture keeps its painter unused until pixels are needed. Counters, addresses and
 * version numbers reveal whether a copy, a paint or a change took place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
  // The first call swaps a's shared material for a private copy, so the edit below must reach
  // neither shared nor b.
  engine::Material& own = a->GetMaterial();
  own.color.a = 0.25f;
  // The same address means that the second call returns the existing copy; a fresh one each time
  // would lose earlier edits.
  EXPECT_EQ(&a->GetMaterial(), &own);
  EXPECT_EQ(shared->color.a, 1.0f);
  EXPECT_EQ(b->GetSharedMaterial(), shared);
  // A copy made by Instantiate shares the original's material until it asks for its own.
  engine::Node* copy = e.GetScene().Instantiate(a->GetNode());
  auto* c = copy->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(c->GetSharedMaterial().get(), &own);
  // Asking for its own material splits the copy from a, whose alpha stays at 0.25.
  c->GetMaterial().color.a = 0.5f;
  EXPECT_EQ(own.color.a, 0.25f);
}

TEST(TextureTest, PixelsRoundTripThroughAPngFile) {
  engine::Texture t(3, 2);
  t.SetPixel(0, 0, {1, 0, 0, 1});
  t.SetPixel(2, 1, {0, 0, 1, 0.5f});
  // One file per process: another build's tests may run at the same time.
  std::string path =
      (std::filesystem::temp_directory_path() / ("rr_texture_test_" + std::to_string(getpid()) + ".png"))
          .string();
  ASSERT_TRUE(t.SavePng(path));
  std::string error;
  auto loaded = engine::Texture::Load(path, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->GetWidth(), 3);
  EXPECT_EQ(loaded->GetPixel(0, 0), glm::vec4(1, 0, 0, 1));
  // The file stores alpha in 8 bits, so 0.5 comes back as a near step such as 128 / 255, about
  // 0.502.
  EXPECT_NEAR(loaded->GetPixel(2, 1).a, 0.5f, 0.01f);
  // Reading outside the 3 x 2 picture gives transparent black instead of failing.
  EXPECT_EQ(loaded->GetPixel(5, 5), glm::vec4(0));
  EXPECT_FALSE(engine::Texture::Load("/nonexistent.png", error));
  EXPECT_NE(error.find("/nonexistent.png"), std::string::npos);
  // A wrong-sized pixel array is refused and changes nothing.
  uint64_t version = t.GetVersion();
  // A 3 x 2 texture needs 3 * 2 * 4 = 24 bytes, so 5 are refused.
  EXPECT_FALSE(t.SetPixels(std::vector<uint8_t>(5)));
  EXPECT_EQ(t.GetVersion(), version);
}

TEST(TextureTest, PaintedTexturePaintsOnceOnFirstRead) {
  int runs = 0;
  engine::Texture t(2, 1, [&runs] {
    ++runs;
    return std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128};
  });
  EXPECT_EQ(t.GetWidth(), 2);
  EXPECT_EQ(t.GetHeight(), 1);
  // Taken before the first pixel read, so that it can be compared after the painter has run.
  const uint64_t version = t.GetVersion();
  EXPECT_EQ(runs, 0);
  EXPECT_FLOAT_EQ(t.GetPixel(0, 0).r, 1.0f);
  EXPECT_NEAR(t.GetPixel(1, 0).a, 128.0f / 255.0f, 1e-6f);
  // Two pixels of four bytes each. This is the third read, and the painter must still have run
  // just once.
  EXPECT_EQ(t.GetPixels().size(), 8u);
  EXPECT_EQ(runs, 1);
  // Painting is not a change: the first upload already shows it.
  EXPECT_EQ(t.GetVersion(), version);
}

TEST(TextureTest, PaintedTextureTakesWritesOverItsPicture) {
  int runs = 0;
  auto painter = [&runs] {
    ++runs;
    return std::vector<uint8_t>(2 * 2 * 4, 255);
  };
  engine::Texture edited(2, 2, painter);
  // Writing a single pixel has to paint first, or the other three pixels would lose their picture.
  edited.SetPixel(1, 1, {0, 0, 0, 0});
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(edited.GetPixel(0, 0).g, 1.0f);
  EXPECT_FLOAT_EQ(edited.GetPixel(1, 1).a, 0.0f);
  // Replacing every pixel first means the painter never needs to run.
  engine::Texture replaced(2, 2, painter);
  EXPECT_TRUE(replaced.SetPixels(std::vector<uint8_t>(16, 7)));
  EXPECT_EQ(replaced.GetPixels()[0], 7);
  // The count includes the run for the edited texture, since both painters add to the same
  // variable; replaced added none.
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(replaced.SetPixels(std::vector<uint8_t>(3, 7)));
}

TEST(TextureTest, PaintedTextureOfTheWrongSizeIsTransparent) {
  // The painter returns 5 bytes where 4 * 4 * 4 = 64 are needed. Its result is dropped for a
  // full-sized, all-zero picture, so readers can rely on the size.
  engine::Texture t(4, 4, [] { return std::vector<uint8_t>(5, 255); });
  ASSERT_EQ(t.GetPixels().size(), 64u);
  EXPECT_EQ(t.GetPixel(3, 3), glm::vec4(0, 0, 0, 0));
}

TEST(SpriteTest, FlipBookFramesWalkTheAtlasAndWrap) {
  engine::Engine e;
  auto* s = e.GetScene().CreateNode("Flame")->AddComponent<engine::SpriteRenderer>();
  s->atlasGrid = {4, 2};
  struct Case {
    int frame;
    glm::vec4 uv;
  };
  // Frames run along a row and then on to the next. Frame 5 is column 5 % 4 = 1, row 5 / 4 = 1, so
  // u spans 0.25 to 0.5 and v 0.5 to 1. With 8 cells, frame 8 wraps to 0 and frame -1 to 7, the
  // last cell.
  for (Case c : {Case{0, {0, 0, 0.25f, 0.5f}}, Case{5, {0.25f, 0.5f, 0.5f, 1}}, Case{8, {0, 0, 0.25f, 0.5f}},
                 Case{-1, {0.75f, 0.5f, 1, 1}}}) {
    s->frame = c.frame;
    // Exact comparison works because quarters and halves have exact float values.
    EXPECT_EQ(s->GetFrameUv(), c.uv) << c.frame;
  }
  auto a = engine::Texture::Solid({1, 0, 0, 1}), b = engine::Texture::Solid({0, 1, 0, 1});
  s->frames = {a, b};
  // The index wraps over the list of textures too: 3 % 2 = 1 picks b.
  s->frame = 3;
  EXPECT_EQ(s->GetDrawnTexture(), b.get());
}

}  // namespace
