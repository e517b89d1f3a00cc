#include "content/models/Arena.h"

// Index
//   Textures: wood planks, the back wall, soft light pools
//   Court: floor, markings, invisible walls
//   Stands: back wall, bleachers and crowd, spotlights, camera flashes
//   Dressing: side boards, flags, score plates, the top truss
//   Hoop group and zones, camera, the key light, stand points

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>

#include "content/models/Hoops.h"
#include "content/models/MeshKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/match/ArenaCamera.h"
#include "game/match/HoopCollider.h"
#include "game/match/HoopController.h"

namespace content {

namespace {

using engine::Material;
using engine::MaterialMode;
using engine::Mesh;
using glm::vec3;
using glm::vec4;

constexpr vec4 WOOD{0.80f, 0.55f, 0.32f, 1};
constexpr vec4 WALL{0.07f, 0.09f, 0.22f, 1};
constexpr vec4 ORANGE{1.00f, 0.55f, 0.12f, 1};
constexpr vec4 TEAL{0.10f, 0.76f, 0.72f, 1};
constexpr vec4 WHITE{1, 1, 1, 1};
constexpr vec4 SEAT{0.13f, 0.15f, 0.30f, 1};
// Width of the bounds box on screens the match controller leaves as they are (aspect 1.6 to 2): as on
// tall ones, so a 16:9 screen shows the arena at its full size with the body margin beside it.
constexpr float DEFAULT_BOUNDS_WIDTH = 6.5f;
// The scoring zones' heights, and the space between the ring's zone and the one under it: more than
// the pelvis collider is long.
constexpr float ZONE1_HEIGHT = 1.2f;
constexpr float ZONE3_HEIGHT = 0.3f;
constexpr float ZONE_GAP = 0.62f;

// The crowd and the planks vary by a fixed little generator, so the arena looks the same every run
// and building it never draws from the game's own random numbers.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state(seed) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state & 0xFFFFFF) / float(0xFFFFFF);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }

 private:
  uint32_t state;
};

// ---- Textures ----------------------------------------------------------------------------------------

std::shared_ptr<engine::Texture> WoodTexture() {
  const int w = 256, h = 256, planks = 8;
  auto tex = std::make_shared<engine::Texture>(w, h);
  Scatter rng(7);
  float tone[planks];
  float offset[planks];
  for (int i = 0; i < planks; ++i) {
    tone[i] = rng.Range(0.86f, 1.08f);
    offset[i] = rng.Range(0.0f, 1.0f);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int p = x * planks / w;
      const float u = float(x % (w / planks)) / float(w / planks);
      const float v = float(y) / float(h);
      // Long grain lines along the plank, a joint every so often, darker seams between planks.
      const float grain =
          0.94f + 0.06f * std::sin((u * 9.0f + std::sin(v * 12.0f + offset[p] * 6) * 0.6f) * 6.28f);
      const float joint = std::abs(std::fmod(v + offset[p], 1.0f) - 0.5f) > 0.497f ? 0.7f : 1.0f;
      const float seam = (u < 0.03f || u > 0.97f) ? 0.72f : 1.0f;
      const float k = tone[p] * grain * joint * seam;
      tex->SetPixel(x, y, {std::min(1.0f, k), std::min(1.0f, k * 0.97f), std::min(1.0f, k * 0.92f), 1});
    }
  }
  tex->wrap = engine::TextureWrap::Repeat;
  return tex;
}

std::shared_ptr<engine::Texture> WallTexture() {
  const int w = 64, h = 128;
  auto tex = std::make_shared<engine::Texture>(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float v = float(y) / float(h);
      // Darker towards the rafters, with the seams of the wall panels.
      float k = 0.75f + 0.45f * v;
      if (x % 32 == 0) k *= 0.8f;
      tex->SetPixel(x, y, {k, k, k, 1});
    }
  }
  tex->wrap = engine::TextureWrap::Repeat;
  return tex;
}

/// A soft round glow: white in the middle fading to nothing at the edge.
std::shared_ptr<engine::Texture> GlowTexture() {
  const int n = 64;
  auto tex = std::make_shared<engine::Texture>(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1 - r, 0.0f, 1.0f);
      tex->SetPixel(x, y, {1, 1, 1, a * a});
    }
  }
  return tex;
}

std::shared_ptr<Material> Lit(const vec4& color, float specular = 0.2f) {
  auto m = std::make_shared<Material>(color);
  m->specular = specular;
  return m;
}

engine::Node* AddMesh(engine::Scene& scene, engine::Node* parent, const char* name,
                      std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                      vec3 position = {0, 0, 0}, vec3 euler = {0, 0, 0}) {
  engine::Node* n = scene.CreateNode(name, parent);
  n->SetLocalPosition(position);
  n->SetLocalEulerAngles(euler);
  // The arena stays put through a match: the renderer may keep its pixels between frames.
  n->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material))->isStatic = true;
  return n;
}

engine::Node* AddWall(engine::Scene& scene, engine::Node* parent, const char* name, vec3 centre, vec3 size) {
  engine::Node* n = scene.CreateNode(name, parent);
  n->SetLocalPosition(centre);
  n->AddComponent<engine::BoxCollider>()->SetSize(size);
  return n;
}

engine::Node* AddText(engine::Scene& scene, engine::Node* parent, const char* name, const char* text,
                      vec3 position, float size, vec4 color) {
  engine::Node* n = scene.CreateNode(name, parent);
  n->SetLocalPosition(position);
  auto* t = n->AddComponent<engine::TextMesh>();
  t->text = text;
  t->characterSize = size;
  t->color = color;
  return n;
}

// ---- Court -------------------------------------------------------------------------------------------

void BuildCourt(engine::Scene& scene) {
  engine::Node* floor = scene.CreateNode("Floor");
  auto wood = Lit(WOOD, 0.35f);
  wood->mainTexture = WoodTexture();
  wood->mainTextureScale = {5, 3};
  wood->shininess = 40;
  AddMesh(scene, floor, "Boards", Mesh::Quad({36, 22}), wood, {0, 0, 4}, {90, 0, 0});
  // The ragdolls land on this; its top is the floor line.
  AddWall(scene, floor, "FloorCollider", {0, -0.5f, 0}, {40, 1, 40});

  // Markings: the painted key under the hoop, its border, the baseline and the centre circle's arc.
  auto marks = std::make_shared<Mesh>();
  const auto box = Mesh::Box({1, 1, 1});
  const float y = 0.006f;
  AppendMesh(*marks, *box, Pose({0, y, 3.2f}, {}, {3.6f, 0.004f, 6.4f}), {0.95f, 0.45f, 0.10f, 1});
  AppendMesh(*marks, *box, Pose({-1.85f, y + 0.001f, 3.2f}, {}, {0.1f, 0.004f, 6.4f}), WHITE);
  AppendMesh(*marks, *box, Pose({1.85f, y + 0.001f, 3.2f}, {}, {0.1f, 0.004f, 6.4f}), WHITE);
  AppendMesh(*marks, *box, Pose({0, y + 0.001f, -0.05f}, {}, {3.8f, 0.004f, 0.1f}), WHITE);
  AppendMesh(*marks, *box, Pose({0, y + 0.001f, 6.4f}, {}, {30.0f, 0.004f, 0.12f}), WHITE);
  for (int i = 0; i <= 24; ++i) {
    const float a = glm::pi<float>() * float(i) / 24.0f;
    AppendMesh(*marks, *box,
               Pose({std::cos(a) * 1.8f, y + 0.001f, -0.05f - std::sin(a) * 1.8f}, {0, -glm::degrees(a), 0},
                    {0.1f, 0.004f, 0.26f}),
               WHITE);
  }
  auto markMaterial = Lit(WHITE, 0.3f);
  AddMesh(scene, floor, "Markings", marks, markMaterial);

  // Invisible walls keep tumbling bodies in the court's slab and under the roof; the side walls sit
  // beyond the widest view.
  engine::Node* walls = scene.CreateNode("ArenaWalls");
  AddWall(scene, walls, "LeftWall", {-7.0f, 10, 0}, {1, 24, 6});
  AddWall(scene, walls, "RightWall", {7.0f, 10, 0}, {1, 24, 6});
  AddWall(scene, walls, "Ceiling", {0, 16.5f, 0}, {16, 1, 6});
  AddWall(scene, walls, "FrontWall", {0, 10, -1.7f}, {16, 24, 1});
  AddWall(scene, walls, "BackWall", {0, 10, 1.7f}, {16, 24, 1});
}

// ---- Stands ------------------------------------------------------------------------------------------

constexpr int CROWD_ROWS = 5;
constexpr float STANDS_FRONT_Z = 6.6f;
constexpr float ROW_DEPTH = 0.85f;
constexpr float ROW_RISE = 0.75f;
// Depth of the score plates: at the front edge of the floor the camera sees.
constexpr float PLATE_Z = -1.9f;

// The crowd: chunky figures, one mesh for all of them. Only the camera's side of each figure is built, in
// few facets: at 540 x 960 a head is about twelve pixels across, and the crowd was half the frame's
// cost at five times the triangles.
void BuildCrowd(engine::Scene& scene, engine::Node* stands) {
  auto crowd = std::make_shared<Mesh>();
  const vec3 towardsCamera{0, 0, -1};
  const Mesh body = FacingSide(*Mesh::Capsule(0.24f, 0.85f, 8, 2), towardsCamera);
  const Mesh head = FacingSide(*Mesh::Sphere(0.19f, 8, 5), towardsCamera);
  const Mesh arm = FacingSide(*Mesh::Capsule(0.07f, 0.55f, 5, 1), towardsCamera);
  const vec4 shirts[] = {ORANGE,
                         TEAL,
                         {0.92f, 0.22f, 0.25f, 1},
                         {0.98f, 0.85f, 0.25f, 1},
                         {0.30f, 0.50f, 0.95f, 1},
                         WHITE,
                         {0.55f, 0.30f, 0.80f, 1},
                         {0.25f, 0.70f, 0.35f, 1}};
  const vec4 skins[] = {
      {0.96f, 0.80f, 0.66f, 1}, {0.80f, 0.58f, 0.42f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.36f, 0.24f, 0.17f, 1}};
  Scatter rng(2024);
  for (int r = 0; r < CROWD_ROWS; ++r) {
    const float seat = 0.5f + ROW_RISE * float(r);
    const float z = STANDS_FRONT_Z + ROW_DEPTH * float(r) + 0.45f;
    for (float x = -11.0f + rng.Range(0, 0.3f); x < 11.0f; x += rng.Range(0.55f, 0.8f)) {
      if (rng.Next() < 0.08f) continue;  // an empty seat here and there
      const vec4 shirt = shirts[int(rng.Next() * 7.99f)] * rng.Range(0.75f, 1.0f);
      const vec4 skin = skins[int(rng.Next() * 3.99f)];
      const float lean = rng.Range(-8, 8);
      const float h = rng.Range(0.0f, 0.15f);
      AppendMesh(*crowd, body, Pose({x, seat + 0.42f + h, z}, {0, 0, lean}), shirt);
      AppendMesh(*crowd, head, Pose({x - lean * 0.008f, seat + 1.02f + h, z}), skin);
      if (rng.Next() < 0.3f) {
        // Cheering: both arms up.
        AppendMesh(*crowd, arm, Pose({x - 0.3f, seat + 1.0f + h, z}, {0, 0, 18}), shirt);
        AppendMesh(*crowd, arm, Pose({x + 0.3f, seat + 1.0f + h, z}, {0, 0, -18}), shirt);
      }
    }
  }
  auto crowdMaterial = Lit({1, 1, 1, 1}, 0.1f);
  crowdMaterial->rim = 0.5f;
  AddMesh(scene, stands, "Crowd", crowd, crowdMaterial);
}

void BuildStands(engine::Scene& scene) {
  engine::Node* stands = scene.CreateNode("Stands");
  auto wall = Lit(WALL, 0.05f);
  wall->mainTexture = WallTexture();
  wall->mainTextureScale = {10, 1};
  wall->rim = 0;
  AddMesh(scene, stands, "BackWall", Mesh::Quad({48, 30}), wall, {0, 11, 11.5f});

  // Tiers of seats rising to the back.
  auto tiers = std::make_shared<Mesh>();
  const auto box = Mesh::Box({1, 1, 1});
  for (int r = 0; r < CROWD_ROWS; ++r) {
    const float top = 0.5f + ROW_RISE * float(r);
    const float z = STANDS_FRONT_Z + ROW_DEPTH * float(r);
    AppendMesh(*tiers, *box, Pose({0, top * 0.5f, z + ROW_DEPTH * 0.5f}, {}, {40, top, ROW_DEPTH}),
               r % 2 ? SEAT : SEAT * vec4(1.2f, 1.2f, 1.2f, 1));
  }
  AddMesh(scene, stands, "Tiers", tiers, Lit({1, 1, 1, 1}, 0.05f));

  BuildCrowd(scene, stands);

  // Spotlights from the rafters: lamps on the wall, soft beams down onto the crowd, pools of light.
  auto beam = std::make_shared<Material>(vec4(0.16f, 0.14f, 0.10f, 1), MaterialMode::Additive);
  beam->doubleSided = true;
  auto pool = std::make_shared<Material>(vec4(0.35f, 0.30f, 0.22f, 1), MaterialMode::Additive);
  pool->mainTexture = GlowTexture();
  auto lamps = std::make_shared<Mesh>();
  const float lampXs[] = {-7.5f, -3.8f, 0.0f, 3.8f, 7.5f};
  int index = 0;
  for (float x : lampXs) {
    const vec3 lamp{x, 12.6f, 10.6f};
    AppendMesh(*lamps, *Mesh::Cylinder(0.35f, 0.5f, 16), Pose(lamp, {-30, 0, 0}), {0.2f, 0.2f, 0.24f, 1});
    AppendMesh(*lamps, *Mesh::Sphere(0.3f, 12, 8), Pose(lamp + vec3(0, -0.2f, -0.15f)), {1, 0.95f, 0.8f, 1});
    const std::string name = "Spotlight" + std::to_string(++index);
    engine::Node* b = AddMesh(scene, stands, name.c_str(), Mesh::Cone(2.2f, 9.5f, 24), beam,
                              lamp + vec3(0, -4.8f, -1.6f), {160, 0, 0});
    b->GetComponent<engine::MeshRenderer>()->sortingOrder = -2;
    engine::Node* p = scene.CreateNode(name + "Pool", stands);
    p->SetLocalPosition({x, 3.4f, 9.8f});
    auto* s = p->AddComponent<engine::SpriteRenderer>();
    s->SetSharedMaterial(pool);
    s->size = {5.0f, 4.2f};
    s->sortingOrder = -1;
  }
  auto lampMaterial = Lit({1, 1, 1, 1}, 0.5f);
  lampMaterial->emission = {0.35f, 0.32f, 0.25f};
  AddMesh(scene, stands, "Lamps", lamps, lampMaterial);
}

engine::Node* BuildCameraFlashes(engine::Scene& scene) {
  engine::Node* flashes = scene.CreateNode("CameraFlashes");
  auto glow = GlowTexture();
  Scatter rng(99);
  for (int i = 0; i < 12; ++i) {
    engine::Node* f = scene.CreateNode("Flash" + std::to_string(i + 1), flashes);
    const int row = int(rng.Next() * (CROWD_ROWS - 0.01f));
    f->SetLocalPosition({rng.Range(-8, 8), 0.5f + ROW_RISE * float(row) + 1.1f,
                         STANDS_FRONT_Z + ROW_DEPTH * float(row) + 0.2f});
    auto* s = f->AddComponent<engine::SpriteRenderer>();
    auto m = std::make_shared<Material>(WHITE, MaterialMode::Additive);
    m->mainTexture = glow;
    s->SetSharedMaterial(m);
    s->size = {0.9f, 0.9f};
    s->billboard = true;
    f->SetActive(false);
  }
  return flashes;
}

// ---- Dressing ----------------------------------------------------------------------------------------

// Bright advertising boards along the front of the stands, each side in its own group at its parent's
// origin, so the layout can shift them for the screen's shape. Every board has its own stretch of the
// row, so none covers another. Slogans sit only on the boards that every supported screen shows whole
// (the view is narrowest at the boards' depth on the tallest screens, where the layout also shifts
// both groups right); further out, where some screens cut a board off, chevrons point at the hoop.
struct BoardDef {
  /// Distance of the board's centre from the middle of the court, and its width.
  float offset;
  float width;
  /// The slogan of the left and of the right board at this place; none on the outer boards.
  const char* slogans[2];
};

constexpr float BOARD_Y = 0.6f;
constexpr float BOARD_HEIGHT = 0.8f;
constexpr float BOARD_FRAME = 0.1f;
constexpr float SLOGAN_SIZE = 0.36f;
constexpr BoardDef BOARDS[] = {
    {1.75f, 2.3f, {"RIM RIVALS", "SLAM CITY"}}, {4.1f, 2.0f, {"DUNK IT!", "DUNK IT!"}},
    {6.4f, 2.2f, {nullptr, nullptr}},           {8.75f, 2.2f, {nullptr, nullptr}},
    {11.1f, 2.2f, {nullptr, nullptr}},
};

void BuildSideBoards(engine::Scene& scene, ArenaNodes& nodes) {
  engine::Node* boards = scene.CreateNode("SideBoards");
  const char* names[2] = {"LeftBoardGroup", "RightBoardGroup"};
  const float frontZ = STANDS_FRONT_Z - 0.37f;
  auto chevron = std::make_shared<Material>(vec4(1, 1, 1, 0.9f), MaterialMode::Unlit);
  for (int side = 0; side < 2; ++side) {
    engine::Node* group = scene.CreateNode(names[side], boards);
    const float sign = side == 0 ? -1.0f : 1.0f;
    auto frames = std::make_shared<Mesh>();
    int index = 0;
    for (const BoardDef& def : BOARDS) {
      const float x = sign * def.offset;
      const vec4 face = (index + side) % 2 ? ORANGE : TEAL;
      engine::Node* board = scene.CreateNode("Board" + std::to_string(++index), group);
      board->SetLocalPosition({x, BOARD_Y, frontZ});
      AppendMesh(*frames, *Mesh::Box({def.width + 2 * BOARD_FRAME, BOARD_HEIGHT + 2 * BOARD_FRAME, 0.12f}),
                 Pose({x, BOARD_Y, STANDS_FRONT_Z - 0.3f}), {0.1f, 0.1f, 0.12f, 1});
      AddMesh(scene, board, "Panel", Mesh::Quad({def.width, BOARD_HEIGHT}),
              std::make_shared<Material>(face, MaterialMode::Unlit));
      if (const char* slogan = def.slogans[side]) {
        engine::Node* t = AddText(scene, board, "Slogan", slogan, {0, 0, -0.02f}, SLOGAN_SIZE, WHITE);
        t->GetComponent<engine::TextMesh>()->sortingOrder = 1;
        continue;
      }
      // Chevrons pointing at the hoop: two bars each, one mesh per board.
      auto marks = std::make_shared<Mesh>();
      const auto bar = Mesh::Box({0.34f, 0.09f, 0.01f});
      for (float u = -def.width * 0.5f + 0.35f; u < def.width * 0.5f - 0.2f; u += 0.5f) {
        for (float up : {1.0f, -1.0f}) {
          AppendMesh(*marks, *bar, Pose({u, up * 0.11f, 0}, {0, 0, up * sign * 35.0f}), WHITE);
        }
      }
      AddMesh(scene, board, "Chevrons", marks, chevron, {0, 0, -0.02f});
    }
    AddMesh(scene, group, "Frames", frames, Lit({1, 1, 1, 1}, 0.4f));
  }
  nodes.leftBoardGroup = boards->GetChild(0);
  nodes.rightBoardGroup = boards->GetChild(1);
}

// The score plates lie on the floor in front of the characters, low and near the camera, so on screen
// they sit under the feet of a standing character at every screen shape and never cover them.
void BuildScorePlates(engine::Scene& scene, ArenaNodes& nodes) {
  engine::Node* plates = scene.CreateNode("ScorePlates");
  const char* anchors[2] = {"PlayerScoreAnchor", "AIScoreAnchor"};
  const char* names[2] = {"PlayerScore", "AIScore"};
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? -1.0f : 1.0f;
    engine::Node* anchor = scene.CreateNode(anchors[side], plates);
    anchor->SetLocalPosition({sign * 2.3f, 0, PLATE_Z});
    engine::Node* plate = scene.CreateNode(names[side], anchor);
    const vec4 colour = side == 0 ? ORANGE : TEAL;
    // A low plaque leaning back, its face turned up at the camera, with the score on it.
    engine::Node* body = AddMesh(scene, plate, "Plate", Mesh::Box({1.5f, 0.42f, 0.14f}),
                                 Lit({0.12f, 0.13f, 0.18f, 1}, 0.5f), {0, 0.2f, 0}, {22, 0, 0});
    AddMesh(scene, body, "Face", Mesh::Quad({1.36f, 0.34f}),
            std::make_shared<Material>(colour, MaterialMode::Unlit), {0, 0, -0.075f});
    engine::Node* score = AddText(scene, body, "ScoreText", "0", {0, 0.0f, -0.09f}, 0.34f, WHITE);
    score->GetComponent<engine::TextMesh>()->sortingOrder = 1;
    (side == 0 ? nodes.playerScore : nodes.aiScore) = plate;
  }
}

void BuildTop(engine::Scene& scene, ArenaNodes& nodes) {
  engine::Node* top = scene.CreateNode("EnvTopGroup");
  nodes.envTopGroup = top;
  // A lighting truss across the top of the view, with lamps pointing down at the court.
  auto truss = std::make_shared<Mesh>();
  const auto cylinder = Mesh::Cylinder(1, 1, 10);
  const vec4 steel{0.22f, 0.23f, 0.28f, 1};
  for (float y : {13.55f, 14.15f})
    for (float z : {1.9f, 2.5f})
      AppendMesh(*truss, *cylinder, Pose({0, y, z}, {0, 0, 90}, {0.05f, 20, 0.05f}), steel);
  for (int i = 0; i < 40; ++i) {
    const float x = -10.0f + 0.5f * float(i);
    AppendMesh(*truss, *cylinder,
               Pose({x, 13.85f, 1.9f}, {0, 0, i % 2 ? 35.0f : -35.0f}, {0.03f, 0.72f, 0.03f}), steel);
  }
  for (float x : {-4.5f, -1.5f, 1.5f, 4.5f}) {
    AppendMesh(*truss, *Mesh::Cylinder(0.28f, 0.45f, 14), Pose({x, 13.2f, 1.9f}, {20, 0, 0}),
               {0.12f, 0.12f, 0.14f, 1});
    AppendMesh(*truss, *Mesh::Sphere(0.22f, 10, 6), Pose({x, 13.0f, 1.85f}), {1, 0.96f, 0.85f, 1});
  }
  auto trussMaterial = Lit({1, 1, 1, 1}, 0.5f);
  AddMesh(scene, top, "Truss", truss, trussMaterial);

  // Pennant strings across the top; the layout widens them on wide screens.
  engine::Node* flags = scene.CreateNode("Flags", top);
  nodes.flags = flags;
  auto pennants = std::make_shared<Mesh>();
  const vec4 colours[] = {ORANGE, TEAL, WHITE, {0.92f, 0.22f, 0.25f, 1}, {0.98f, 0.85f, 0.25f, 1}};
  for (int string = 0; string < 2; ++string) {
    const float z = 0.9f + 1.2f * float(string);
    const float baseY = 12.9f - 0.35f * float(string);
    for (int i = 0; i < 22; ++i) {
      const float x = -5.25f + 0.5f * float(i);
      const float sag = 0.35f * (1.0f - (x / 5.5f) * (x / 5.5f));
      AppendMesh(*pennants, *Mesh::Cone(0.2f, 0.5f, 3), Pose({x, baseY - sag, z}, {180, 0, 0}, {1, 1, 0.15f}),
                 colours[(i + string * 2) % 5]);
    }
    AppendMesh(*pennants, *cylinder, Pose({0, baseY - 0.15f, z}, {0, 0, 90}, {0.012f, 11, 0.012f}), WHITE);
  }
  auto flagMaterial = Lit({1, 1, 1, 1}, 0.1f);
  flagMaterial->doubleSided = true;
  AddMesh(scene, flags, "Pennants", pennants, flagMaterial);

  // Hanging banners on both sides of the view.
  for (float sign : {-1.0f, 1.0f}) {
    engine::Node* banner =
        AddMesh(scene, top, sign < 0 ? "LeftBanner" : "RightBanner", Mesh::Box({1.3f, 3.2f, 0.05f}),
                Lit(sign < 0 ? ORANGE : TEAL, 0.1f), {sign * 5.6f, 11.2f, 4.5f});
    AddMesh(scene, banner, "Stripe", Mesh::Box({1.32f, 0.25f, 0.06f}), Lit(WHITE, 0.1f), {0, -1.0f, 0});
    AddMesh(scene, banner, "Point", Mesh::Cone(0.66f, 0.6f, 3), Lit(sign < 0 ? ORANGE : TEAL, 0.1f),
            {0, -1.9f, 0}, {180, 30, 0});
  }
}

// ---- Hoop group, camera, stand points ----------------------------------------------------------------

void BuildHoopGroup(engine::Scene& scene, ArenaNodes& nodes) {
  engine::Node* group = scene.CreateNode("HoopGroup");
  group->SetLocalPosition({0, HOOP_HEIGHT, 0});
  nodes.hoopGroup = group;
  nodes.visualGroup = scene.CreateNode("VisualGroup", group);
  nodes.gloveGroup = scene.CreateNode("GloveGroup", group);
  auto* hoop = group->AddComponent<game::HoopController>();
  hoop->visualGroup = nodes.visualGroup;
  // Three zones on the ring's axis, for the pelvis alone (the one bone on the scoring layer). Zone 2
  // is a thin disc in the lower half of the ring's tube: nothing reaches it from the side, only
  // through the opening. Zone 1 sits right on top of it, over the opening, so a rise that just
  // clears the ring and drops back counts, and a body that slides in off the rim meets it first.
  // Zone 3 hangs ZONE_GAP under the disc, more than the pelvis is long, so the pelvis is never in
  // both: after 2 it must enter 3 afresh, and leaving 3 (down, or back up after a bounce in the net)
  // completes the pass. It is narrower than the opening, so a body that drops beside the ring does
  // not swing into it under the rim.
  // Entries of one physics step are reported in the order the zones were made. A fast rise can reach
  // the disc and zone 1 in the same step (their lower faces are close); the disc is made first, so
  // it is seen first and the rise leaves the pass at 1, as it should. No fall reaches two zones in
  // one step: zone 1 is tall and zone 3 far below.
  struct ZoneDef {
    int index;
    float bottom;
    float top;
    float halfWidth;
  };
  const float inner = RING_RADIUS - RING_TUBE;
  const float discTop = -RING_TUBE * 0.5f;
  const ZoneDef zones[3] = {{2, -RING_TUBE, discTop, inner - 0.05f},
                            {1, discTop, discTop + ZONE1_HEIGHT, inner - 0.05f},
                            {3, -RING_TUBE - ZONE_GAP - ZONE3_HEIGHT, -RING_TUBE - ZONE_GAP, inner * 0.7f}};
  for (const ZoneDef& z : zones) {
    engine::Node* n = scene.CreateNode("Zone" + std::to_string(z.index), group);
    n->SetLocalPosition({0, (z.bottom + z.top) * 0.5f, 0});
    auto* box = n->AddComponent<engine::BoxCollider>();
    box->SetSize({z.halfWidth * 2, z.top - z.bottom, z.halfWidth * 2});
    box->SetTrigger(true);
    n->AddComponent<game::HoopCollider>()->myIndex = z.index;
  }
}

void BuildCamera(engine::Scene& scene, ArenaNodes& nodes) {
  engine::Node* cam = scene.CreateNode("Main Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 50;
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 200;
  camera->backgroundColor = WALL * 0.6f;
  auto* framing = cam->AddComponent<game::ArenaCamera>();
  framing->bounds = nodes.bounds;
  framing->Fit(camera->GetAspect());
  nodes.camera = cam;
}

// Evening indoors: a warm key light from the rafters above and right of the camera, shining 59 degrees
// down and 29 degrees leftwards into the court; a dim blue fill from above, a warm bounce from the
// floor, a cool rim.
void BuildLight(engine::Scene& scene) {
  engine::Node* node = scene.CreateNode("Key Light");
  node->SetLocalEulerAngles({58.8f, -29.05f, 0});
  auto* light = node->AddComponent<engine::Light>();
  light->color = {1.0f, 0.90f, 0.76f};
  light->skyColor = {0.34f, 0.38f, 0.56f};
  light->groundColor = {0.36f, 0.24f, 0.16f};
  light->rimColor = {0.50f, 0.65f, 1.0f};
}

}  // namespace

ArenaNodes BuildArena(engine::Scene& scene) {
  ArenaNodes nodes;
  BuildLight(scene);
  nodes.bounds = scene.CreateNode("Bounds");
  nodes.bounds->SetLocalScale({DEFAULT_BOUNDS_WIDTH, 24, 0.65f});
  BuildCourt(scene);
  BuildStands(scene);
  nodes.cameraFlashes = BuildCameraFlashes(scene);
  BuildSideBoards(scene, nodes);
  BuildScorePlates(scene, nodes);
  BuildTop(scene, nodes);
  BuildHoopGroup(scene, nodes);
  BuildCamera(scene, nodes);
  nodes.playerStandPoint = scene.CreateNode("PlayerStandPoint");
  nodes.playerStandPoint->SetLocalPosition({-STAND_X, 0, 0});
  nodes.aiStandPoint = scene.CreateNode("AIStandPoint");
  nodes.aiStandPoint->SetLocalPosition({STAND_X, 0, 0});
  return nodes;
}

}  // namespace content
