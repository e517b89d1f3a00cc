// The window's events and the renderer's render textures and 2D overlay, offscreen.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "tests/support/TestEngine.h"

namespace {

class WindowRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.render->IsReady()) << world.render->GetError();
    window = &world.render->GetWindow();
    renderer = &world.render->GetRenderer();
  }
  /// One frame, read back into `frame`.
  void Frame() {
    world.RunFrames(1);
    frame = world.render->Read();
  }
  glm::vec4 PixelAt(int x, int yFromBottom) const { return frame.At(x, yFromBottom); }

  engine::test::TestEngine world{engine::test::TestEngineOptions().Screen(200, 320).WithWindow()};
  engine::Engine& engine = world.engine;
  engine::Window* window = nullptr;
  engine::Renderer* renderer = nullptr;
  engine::test::Pixels frame;
};

void PushKey(SDL_EventType type, SDL_Keycode key, bool repeat) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&e);
}

TEST_F(WindowRendererTest, EventsBecomeEngineInputInDrawablePixels) {
  EXPECT_TRUE(window->IsOffscreen());
  glm::ivec2 size = window->GetDrawableSize();
  EXPECT_EQ(engine.GetScreen().GetWidth(), size.x);
  PushKey(SDL_KEYDOWN, SDLK_LEFT, false);
  PushKey(SDL_KEYDOWN, SDLK_LEFT, true);  // a repeat is not a new press
  PushKey(SDL_KEYDOWN, SDLK_d, false);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 50;
  click.button.y = 20;  // 20 from the top
  SDL_PushEvent(&click);
  // Losing focus never pauses an offscreen run.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  EXPECT_TRUE(window->PumpEvents(engine));
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  const engine::Input& in = engine.GetInput();
  EXPECT_TRUE(in.GetKeyDown(engine::Key::Left));
  EXPECT_TRUE(in.GetKeyDown(engine::Key::D));
  EXPECT_TRUE(in.GetPointerDown());
  float scale = float(size.x) / 200.0f;
  EXPECT_NEAR(in.GetPointerPosition().x, 50 * scale, 1e-3f);
  EXPECT_NEAR(in.GetPointerPosition().y, float(size.y) - 20 * scale, 1e-3f);
  EXPECT_FALSE(engine.IsApplicationPaused());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PumpEvents(engine));
}

TEST_F(WindowRendererTest, TypedAndPastedTextBecomeTheNextFramesInput) {
  window->StartTextInput();
  window->SetClipboardText("Zo\xc3\xab \xf0\x9f\x8f\x80");
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, "h\xc3\xa9", sizeof(typed.text.text));
  SDL_PushEvent(&typed);
  SDL_Event paste{};
  paste.type = SDL_KEYDOWN;
  paste.key.keysym.sym = SDLK_v;
  paste.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&paste);
  window->PumpEvents(engine);
  engine.GetInput().BeginFrame();
  // With an offscreen driver the clipboard may stay empty; the typed text comes first either way.
  const std::string clipboard = window->GetClipboardText();
  EXPECT_EQ(engine.GetInput().GetTypedText(), "h\xc3\xa9" + clipboard);
  engine.GetInput().BeginFrame();
  EXPECT_EQ(engine.GetInput().GetTypedText(), "");
  window->StopTextInput();
}

// A camera draws a green quad into a render texture; a sprite shows that texture on the main view.
TEST_F(WindowRendererTest, RenderTextureFeedsASpriteInTheSameFrame) {
  auto icon = std::make_shared<engine::RenderTexture>(64, 64);
  engine::Scene& scene = engine.GetScene();
  engine::Node* iconCam = scene.CreateNode("IconCamera");
  iconCam->SetLocalPosition({100, 0, -5});
  auto* ic = iconCam->AddComponent<engine::Camera>();
  ic->targetTexture = icon;
  ic->backgroundColor = {0, 0, 0, 0};
  engine::Node* model = scene.CreateNode("Model");
  model->SetLocalPosition({100, 0, 0});
  auto green = std::make_shared<engine::Material>(glm::vec4(0, 1, 0, 1), engine::MaterialMode::Unlit);
  // The top half only, so a flipped image would show.
  model->AddComponent<engine::MeshRenderer>(engine::Mesh::Quad({20, 10}), green);
  model->SetLocalPosition({100, 5, 0});

  engine::Node* main = scene.CreateNode("Main Camera");
  main->SetLocalPosition({0, 0, -5});
  auto* mc = main->AddComponent<engine::Camera>();
  mc->orthographic = true;
  mc->orthographicSize = 1;
  mc->backgroundColor = {0, 0, 0, 1};
  engine::Node* spriteNode = scene.CreateNode("Icon");
  auto* sprite = spriteNode->AddComponent<engine::SpriteRenderer>();
  sprite->texture = icon;
  sprite->size = {2, 2};
  Frame();
  glm::ivec2 size = window->GetDrawableSize();
  // The sprite covers the view's full height: its upper part is green, the lower part black.
  glm::vec4 top = PixelAt(size.x / 2, size.y * 3 / 4), bottom = PixelAt(size.x / 2, size.y / 4);
  EXPECT_GT(top.g, 0.9f);
  EXPECT_LT(bottom.g, 0.1f);
}

TEST_F(WindowRendererTest, OverlayDrawsClippedBatchedQuadsAndText) {
  engine::Node* main = engine.GetScene().CreateNode("Main Camera");
  main->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};
  glm::ivec2 size = window->GetDrawableSize();
  renderer->SetOverlay([&] {
    renderer->DrawRect2D({0, 0}, {float(size.x), 40}, {1, 0, 0, 1});
    renderer->PushClipRect2D({0, 60}, {float(size.x) / 2, 100});
    renderer->DrawRect2D({0, 60}, {float(size.x), 100}, {0, 0, 1, 1});  // right half clipped away
    renderer->PopClipRect2D();
    renderer->DrawRect2D({0, 120}, {float(size.x), 160}, {1, 1, 1, 0.5f});
    renderer->DrawText2D(*renderer->GetDefaultFont(), "88", {10, 200}, 48, {0, 1, 0, 1});
  });
  Frame();
  EXPECT_GT(PixelAt(5, 20).r, 0.95f);
  EXPECT_GT(PixelAt(5, 80).b, 0.95f);
  EXPECT_LT(PixelAt(size.x - 5, 80).b, 0.05f);
  EXPECT_NEAR(PixelAt(5, 140).r, 0.5f, 0.05f);
  int greenPixels = 0;
  for (int y = 200; y < 250; ++y)
    for (int x = 10; x < 80; ++x)
      if (PixelAt(x, y).g > 0.8f) ++greenPixels;
  EXPECT_GT(greenPixels, 100);
  // One camera clear costs nothing; the overlay is a handful of batches.
  EXPECT_LE(renderer->GetStats().drawCalls, 6);
}

TEST_F(WindowRendererTest, FlaggedEffectsDrawOverTheOverlayOthersStayUnderIt) {
  engine::Node* main = engine.GetScene().CreateNode("Main Camera");
  main->SetLocalPosition({0, 0, -10});
  main->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};
  // Two white bursts, left and right of the middle; only the left one is flagged.
  auto addBurst = [&](const char* name, float x, bool above) {
    engine::Node* n = engine.GetScene().CreateNode(name);
    n->SetLocalPosition({x, 0, 0});
    auto* ps = n->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->startSpeed = 0.0f;
    ps->startSize = 3.0f;
    ps->startLifetime = 10.0f;
    ps->texture = engine::Texture::Solid({1, 1, 1, 1});
    ps->drawAboveOverlay = above;
    ps->Emit(5);
    return ps;
  };
  addBurst("Above", -2.5f, true);
  addBurst("Under", 2.5f, false);
  glm::ivec2 size = window->GetDrawableSize();
  renderer->SetOverlay([&] { renderer->DrawRect2D({0, 0}, glm::vec2(size), {0, 0, 1, 1}); });
  Frame();
  glm::vec4 left = PixelAt(size.x / 4, size.y / 2), right = PixelAt(size.x * 3 / 4, size.y / 2);
  EXPECT_GT(left.r, 0.95f) << "the flagged burst is hidden by the panel";
  EXPECT_GT(left.b, 0.95f);
  EXPECT_LT(right.r, 0.05f) << "the unflagged burst shows through an opaque panel";
  EXPECT_GT(right.b, 0.95f);
  // The panel still covers the rest of the window.
  EXPECT_GT(PixelAt(size.x / 2, 5).b, 0.95f);
  EXPECT_LT(PixelAt(size.x / 2, 5).r, 0.05f);
}

// The scene's light is scene data: the first enabled Light on an active node lights every camera, a
// disabled one does not, and turning its node turns the light.
TEST_F(WindowRendererTest, TheScenesFirstEnabledLightLightsTheView) {
  engine::Scene& scene = engine.GetScene();
  engine::Node* main = scene.CreateNode("Main Camera");
  main->SetLocalPosition({0, 0, -5});
  auto* camera = main->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 1;
  camera->backgroundColor = {0, 0, 0, 1};
  // A white wall facing the camera, lit only by the key light.
  auto white = std::make_shared<engine::Material>(glm::vec4(1, 1, 1, 1));
  white->rim = 0;
  white->specular = 0;
  scene.CreateNode("Wall")->AddComponent<engine::MeshRenderer>(engine::Mesh::Quad({4, 4}), white);
  auto addLight = [&](const char* name, glm::vec3 color) {
    auto* light = scene.CreateNode(name)->AddComponent<engine::Light>();
    light->color = color;
    light->skyColor = light->groundColor = {0, 0, 0};
    return light;
  };
  engine::Light* red = addLight("Red", {1, 0, 0});  // shines along +z, onto the wall
  addLight("Green", {0, 1, 0});
  red->SetEnabled(false);
  Frame();
  const glm::vec2 centre(frame.width / 2, frame.height / 2);
  EXPECT_GT(PixelAt(centre.x, centre.y).g, 0.6f) << "the first enabled light";
  EXPECT_LT(PixelAt(centre.x, centre.y).r, 0.05f) << "a disabled light is not used";
  red->SetEnabled(true);
  Frame();
  EXPECT_GT(PixelAt(centre.x, centre.y).r, 0.6f);
  EXPECT_LT(PixelAt(centre.x, centre.y).g, 0.05f);
  // Turned to shine along the wall, the key light barely reaches its face.
  red->GetNode().SetLocalEulerAngles({0, 90, 0});
  Frame();
  EXPECT_LT(PixelAt(centre.x, centre.y).r, 0.4f);
}

// Scenery marked static is drawn once into a kept layer and copied into later frames; whatever
// changes (the scenery itself, its material or texture, the camera, the light) must show at once,
// and every frame must match the same scene drawn with nothing kept.
TEST_F(WindowRendererTest, KeptStaticSceneryLooksAsIfDrawnAfresh) {
  engine::Scene& scene = engine.GetScene();
  engine::Node* cameraNode = scene.CreateNode("Main Camera");
  cameraNode->SetLocalPosition({0, 1, -8});
  auto* camera = cameraNode->AddComponent<engine::Camera>();
  camera->backgroundColor = {0.1f, 0.1f, 0.2f, 1};
  scene.CreateNode("Key Light")->AddComponent<engine::Light>()->rimColor = {0.3f, 0.4f, 1};
  auto painted = std::make_shared<engine::Texture>(2, 2);
  for (int i = 0; i < 4; ++i) painted->SetPixel(i % 2, i / 2, {1, 1, 1, 1});
  auto wallMaterial = std::make_shared<engine::Material>(glm::vec4(0.8f, 0.6f, 0.4f, 1));
  wallMaterial->mainTexture = painted;
  engine::Node* wall = scene.CreateNode("Wall");
  wall->SetLocalPosition({0, 1, 4});
  auto* wallRenderer = wall->AddComponent<engine::MeshRenderer>(engine::Mesh::Quad({12, 12}), wallMaterial);
  engine::Node* crate = scene.CreateNode("Crate");
  crate->SetLocalPosition({-1.5f, 0.5f, 1});
  auto* crateRenderer = crate->AddComponent<engine::MeshRenderer>(
      engine::Mesh::Box({1.5f, 1.5f, 1.5f}),
      std::make_shared<engine::Material>(glm::vec4(0.2f, 0.7f, 0.3f, 1)));
  engine::Node* player = scene.CreateNode("Player");
  player->SetLocalPosition({1, 0.5f, 0});
  player->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(0.8f, 16, 12),
                                             std::make_shared<engine::Material>(glm::vec4(1, 0.3f, 0.2f, 1)));
  auto setStatic = [&](bool keep) { wallRenderer->isStatic = crateRenderer->isStatic = keep; };

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool kept = true;
  };
  const Change changes[] = {
      {"nothing", [] {}},
      {"the dynamic sphere moves",
       [&] {
         player->SetLocalPosition({0.5f, 1.5f, 0.5f});
       }},
      {"a static crate moves",
       [&] {
         crate->SetLocalPosition({-2, 1.5f, 1.5f});
       }},
      {"a static material's colour",
       [&] {
         crateRenderer->GetMaterial().color = {0.9f, 0.9f, 0.1f, 1};
       }},
      {"a static texture repainted",
       [&] {
         painted->SetPixel(0, 0, {0, 0, 1, 1});
         painted->Apply();
       }},
      {"the camera moves",
       [&] {
         cameraNode->SetLocalPosition({0.4f, 1.2f, -7.5f});
       }},
      {"the background",
       [&] {
         camera->backgroundColor = {0.3f, 0.1f, 0.1f, 1};
       }},
      {"the light turns",
       [&] {
         scene.Find("Key Light")->SetLocalEulerAngles({30, 20, 0});
       }},
      {"a static crate hidden", [&] { crate->SetActive(false); }},
      {"the picture jolts by whole pixels",
       [&] {
         camera->lensShift = {3, -2};
       }},
      {"a jolt by part of a pixel",
       [&] {
         camera->lensShift = {1.5f, 0};
       },
       false},
      {"a jolt beyond the layer's margin",
       [&] {
         camera->lensShift = {0, 40};
       },
       false},
  };
  // The first frame after a change draws the scenery in place, the next keeps it, the third
  // copies it.
  auto settle = [&] {
    for (int i = 0; i < 3; ++i) Frame();
  };
  setStatic(true);
  settle();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // The layer kept from before the change is there to go stale.
    change.apply();
    settle();
    const engine::test::Pixels kept = frame;
    const int keptDraws = renderer->GetStats().drawCalls;
    setStatic(false);
    Frame();
    // The layer is drawn wider than the window, so a pixel's interpolation may round one step apart.
    int worst = 0;
    for (size_t i = 0; i < kept.rgba.size(); ++i)
      worst = std::max(worst, std::abs(int(kept.rgba[i]) - int(frame.rgba[i])));
    EXPECT_LE(worst, 2) << "the kept scenery differs from the scene drawn afresh";
    if (change.kept)
      EXPECT_LT(keptDraws, renderer->GetStats().drawCalls) << "the scenery was drawn again, not kept";
    else
      EXPECT_EQ(keptDraws, renderer->GetStats().drawCalls) << "a shift the layer cannot show was copied";
    setStatic(true);
    settle();
  }
}

// A texture kept across a window's life (a shared static picture, as the hoop nets' lattice) is
// uploaded again to the next window's context, even when the new GL cache reuses the old one's memory.
TEST(WindowRendererLifetime, ATextureOutlivingItsContextIsUploadedAgainToTheNext) {
  auto red = std::make_shared<engine::Texture>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) red->SetPixel(x, y, {1, 0, 0, 1});
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    engine::test::TestEngine world(engine::test::TestEngineOptions().Screen(64, 64).WithWindow());
    ASSERT_TRUE(world.render->IsReady()) << world.render->GetError();
    engine::Node* camera = world.GetScene().CreateNode("Main Camera");
    camera->SetLocalPosition({0, 0, -5});
    camera->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 1, 1};
    auto* sprite = world.GetScene().CreateNode("Sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->texture = red;
    sprite->size = {8, 8};
    world.RunFrames(1);
    const engine::test::Pixels frame = world.render->Read();
    const glm::vec4 centre = frame.At(frame.width / 2, frame.height / 2);
    EXPECT_GT(centre.r, 0.95f);
    EXPECT_LT(centre.b, 0.05f);
  }
}

TEST(WindowTest, NoDisplayIsOneClearLine) {
  const char* before = getenv("SDL_VIDEODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  std::string error;
  auto w = engine::Window::Create({}, error);
  EXPECT_FALSE(w);
  EXPECT_EQ(error,
            "No display available (set SDL_VIDEODRIVER=offscreen to render without one, or use --headless)");
  if (before)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
