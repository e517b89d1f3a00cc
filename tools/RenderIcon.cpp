// Draws the game's application icon from its own arena: a match is played by the bot until a
// character drops at the ring from above, then the camera closes in on the hoop and one frame is
// drawn, large; it is cut to a rounded tile and scaled down to every size of the desktop's icon theme.
//
// Usage: SDL_VIDEODRIVER=offscreen build/tools/rimrivals-icon OUTPUT_DIR
// Writes OUTPUT_DIR/rimrivals-<size>.png for each size. The icons in packaging/linux/icons were drawn
// by it; the moment it finds follows the match, so when the match's tuning changes, look at a new
// drawing before it replaces them.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/MatchSession.h"
#include "content/models/Arena.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/storage/MemoryStore.h"

namespace {

constexpr int DRAWN = 1024;
constexpr int SIZES[] = {512, 256, 128, 64, 48, 32, 24, 16};
// The seed of the match whose moment is drawn; another seed draws another dunk.
constexpr uint32_t SEED = 21;
constexpr long long MAX_FRAMES = 60 * 90;

engine::Node* FindEndingWith(engine::Node& node, const std::string& suffix) {
  if (node.GetName().ends_with(suffix)) return &node;
  for (size_t i = 0; i < node.GetChildCount(); ++i) {
    if (engine::Node* found = FindEndingWith(*node.GetChild(i), suffix)) return found;
  }
  return nullptr;
}

// Runs after every other component, just before the frame is drawn: the camera looks at the hoop
// square on; the screens and the other character (a stray limb at the edge) are hidden.
class IconFraming : public engine::ComponentT<IconFraming> {
 public:
  std::string hidden;
  int ExecutionOrder() const override { return 100000; }
  void LateUpdate() override {
    engine::Scene& scene = engine::Engine::Get().GetScene();
    if (engine::Node* canvas = scene.Find("Canvas")) canvas->SetActive(false);
    if (engine::Node* other = scene.Find(hidden)) other->SetActive(false);
    // So close to the wall the light beams would wash the whole sky grey; the dark wall reads better small.
    for (int i = 1; i <= 16; ++i) {
      if (engine::Node* beam = scene.Find("Spotlight" + std::to_string(i))) beam->SetActive(false);
    }
    engine::Node* hoop = scene.Find("HoopGroup");
    engine::Node* cam = scene.Find("Main Camera");
    if (!hoop || !cam) return;
    const glm::vec3 ring = hoop->GetPosition();
    cam->SetLocalPosition({ring.x, ring.y + 1.1f, ring.z - 9.0f});
    cam->SetLocalRotation(glm::quat(glm::vec3(glm::radians(6.0f), 0, 0)));
    cam->GetComponent<engine::Camera>()->fieldOfView = 34;
  }
};

// A character upright with its head just above the ring, inside its opening: the moment before a
// dunk. Names the other character.
const char* DunkAhead(engine::Scene& scene) {
  engine::Node* hoop = scene.Find("HoopGroup");
  if (!hoop) return nullptr;
  const glm::vec3 ring = hoop->GetPosition();
  for (const char* who : {"Player", "AI"}) {
    engine::Node* character = scene.Find(who);
    engine::Node* head = character ? FindEndingWith(*character, "Head") : nullptr;
    engine::Node* pelvis = character ? FindEndingWith(*character, "Root") : nullptr;
    if (!head || !pelvis) continue;
    const glm::vec3 at = head->GetPosition();
    const bool upright = at.y > pelvis->GetPosition().y + 0.5f;
    if (upright && std::abs(at.x - ring.x) < 0.5f && at.y - ring.y > 0.9f && at.y - ring.y < 1.8f)
      return std::string_view(who) == "Player" ? "AI" : "Player";
  }
  return nullptr;
}

// A rounded tile with a small margin, as desktop icons are drawn; the edge is smoothed over a pixel.
float TileCoverage(float x, float y, float size) {
  const float margin = size * 0.03f;
  const float radius = size * 0.2f;
  const float half = size * 0.5f - margin;
  const float dx = std::max(std::abs(x - size * 0.5f) - (half - radius), 0.0f);
  const float dy = std::max(std::abs(y - size * 0.5f) - (half - radius), 0.0f);
  const float outside = std::sqrt(dx * dx + dy * dy) - radius;
  return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// Averages `size`-pixel blocks of premultiplied colour down to one pixel each.
std::vector<uint8_t> Shrink(const std::vector<float>& premultiplied, int from, int size) {
  std::vector<uint8_t> out(size_t(size) * size * 4);
  const double scale = double(from) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[4] = {0, 0, 0, 0};
      const int x0 = int(x * scale), x1 = int((x + 1) * scale), y0 = int(y * scale),
                y1 = int((y + 1) * scale);
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          for (int c = 0; c < 4; ++c) sum[c] += premultiplied[(size_t(sy) * from + sx) * 4 + c];
        }
      }
      const double n = double(x1 - x0) * double(y1 - y0);
      const double alpha = sum[3] / n;
      uint8_t* pixel = &out[(size_t(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c)
        pixel[c] = uint8_t(std::lround(alpha > 0 ? std::clamp(sum[c] / n / alpha, 0.0, 1.0) * 255 : 0));
      pixel[3] = uint8_t(std::lround(alpha * 255));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rimrivals-icon OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path output = argv[1];
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  engine::MemoryStore store;
  engine::Engine engine(SEED);
  engine.SetService<engine::KeyValueStore>(&store);
  std::string error;
  auto window = engine::Window::Create({DRAWN, DRAWN, false, false, "Rim Rivals icon"}, error);
  if (!window) {
    std::fprintf(stderr, "rimrivals-icon: %s\n", error.c_str());
    return 1;
  }
  engine.SetHeadless(false);
  engine::GlesBackend backend(*window, 8);
  engine::Renderer renderer(backend, engine);
  engine::PhysicsWorld physics;
  engine.AddSystemAndService(&physics);
  engine::AudioDevice audio({true, "", 0});
  engine.SetService(&audio);

  content::RegisterScenes(engine.GetScene());
  rr::MatchToolsOptions tools;
  tools.startMatch = true;
  tools.autoplay = true;
  tools.seed = SEED;
  rr::MatchSession match(tools);
  if (!match.Open(error)) return 1;
  match.Install(engine.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  engine.GetScene().LoadSceneNow(content::MAIN_SCENE);

  long long frame = 0;
  const char* other = nullptr;
  while (frame < MAX_FRAMES && !(other = DunkAhead(engine.GetScene()))) {
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    ++frame;
  }
  if (frame == MAX_FRAMES) {
    std::fprintf(stderr, "rimrivals-icon: no dunk in %lld frames of seed %u\n", MAX_FRAMES, SEED);
    return 1;
  }
  // The moment found stays still while it is drawn.
  engine.GetTime().SetTimeScale(0);
  engine.GetScene().CreateNode("IconFraming")->AddComponent<IconFraming>()->hidden = other;
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);

  int width = 0, height = 0;
  const std::vector<uint8_t> pixels = renderer.ReadPixels(width, height);
  std::vector<float> tile(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float a = TileCoverage(x + 0.5f, y + 0.5f, float(width));
      const size_t i = (size_t(y) * width + x) * 4;
      for (int c = 0; c < 3; ++c) tile[i + c] = pixels[i + c] / 255.0f * a;
      tile[i + 3] = a;
    }
  }
  std::filesystem::create_directories(output);
  for (int size : SIZES) {
    const auto name = output / ("rimrivals-" + std::to_string(size) + ".png");
    if (!engine::Texture(size, size, Shrink(tile, width, size)).SavePng(name.string())) {
      std::fprintf(stderr, "rimrivals-icon: cannot write %s\n", name.c_str());
      return 1;
    }
  }
  std::printf("drew frame %lld of seed %u into %s\n", frame, SEED, output.c_str());
  engine.GetScene().Clear();
  return 0;
}
