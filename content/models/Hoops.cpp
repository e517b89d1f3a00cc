/*
 * Turns each row of a style table into an inactive hoop template with two children: "Visual" for
 * what is drawn and "Rim" for the colliders. The part builders read the same row and work in the
 * ring's space: the ring's centre is the origin, y is up and the board lies toward +z. Small
 * shapes are merged into a few meshes that carry their colours per vertex and share a white
 * material. The icon stage has to come after the visual parts, because it copies the finished
 * "Visual" and photographs it into the texture that the hoop's info holds.
 */
#include "content/models/Hoops.h"

// Index
//   Styles: the twelve looks, one table row each
//   Parts: ring, backboard and trim, supports, nets, decorations, rim colliders
//   Icons: a one-frame photo stage per model

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "content/models/Arena.h"
#include "content/models/MeshKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "game/match/HoopIconStage.h"
#include "game/match/HoopInfo.h"
#include "game/match/HoopRingCollider.h"
#include "game/match/NetMeshUpdater.h"

namespace content {

namespace {

using engine::Material;
using engine::MaterialMode;
using engine::Mesh;
using glm::vec3;
using glm::vec4;

// ---- Styles ------------------------------------------------------------------------------------------

enum class Support { Pole, Ceiling, Floating };
// Both kinds draw the same tube. Cloth adds a simulation that moves it, Chain leaves it rigid and
// shinier.
enum class Net { Cloth, Chain };
enum class Decor { None, Flames, Icicles, Vines, Neon, Crown, Galaxy };

// The table fills this struct by position, so a field added, removed or moved here needs the same
// change in all the rows.
struct HoopStyle {
  const char* nodeName;
  const char* displayName;
  vec4 ring;
  // Emission of the ring; its bracket and hooks get half of it.
  vec3 ringGlow;
  vec4 board;
  // Makes the board transparent, so the alpha of `board` counts, and gives the padded edge below
  // it the support's colour instead of a darkened trim.
  bool glassBoard;
  // Used beyond the board's frame: it also colours the pole's padded wrap, the floating halo and
  // parts of some decorations.
  vec4 trim;
  vec3 trimGlow;
  // A floating hoop with an opaque board never reads this, since its halo takes the trim colour.
  vec4 support;
  Support supportKind;
  vec4 net;
  Net netKind;
  Decor decor;
  // Read in BuildDecor alone, after its early return for Decor::None, so rows without a decoration
  // can leave it as {}.
  vec4 decorColor;
  /// Shine of the metal parts (0 matte .. 1 polished).
  float metal;
};

constexpr vec3 NO_GLOW{0, 0, 0};

// Plain street and gym hoops first, then themed ones, then the two showpieces.
const HoopStyle STYLES[HOOP_COUNT] = {
    {"StreetClassic",
     "Street Classic",
     {0.95f, 0.36f, 0.10f, 1},
     NO_GLOW,
     {0.96f, 0.96f, 0.94f, 1},
     false,
     {0.86f, 0.16f, 0.14f, 1},
     NO_GLOW,
     {0.30f, 0.32f, 0.36f, 1},
     Support::Pole,
     {1, 1, 1, 0.95f},
     Net::Cloth,
     Decor::None,
     {},
     0.4f},
    {"Schoolyard",
     "Schoolyard",
     {0.98f, 0.50f, 0.12f, 1},
     NO_GLOW,
     {0.55f, 0.62f, 0.58f, 1},
     false,
     {0.95f, 0.95f, 0.92f, 1},
     NO_GLOW,
     {0.62f, 0.66f, 0.70f, 1},
     Support::Pole,
     {0.78f, 0.80f, 0.84f, 1},
     Net::Chain,
     Decor::None,
     {},
     0.7f},
    {"GymGlass",
     "Gym Glass",
     {0.96f, 0.40f, 0.10f, 1},
     NO_GLOW,
     {0.75f, 0.90f, 1.0f, 0.28f},
     true,
     {0.98f, 0.98f, 0.98f, 1},
     NO_GLOW,
     {0.82f, 0.16f, 0.18f, 1},
     Support::Ceiling,
     {1, 1, 1, 0.95f},
     Net::Cloth,
     Decor::None,
     {},
     0.6f},
    {"Driveway",
     "Driveway",
     {0.86f, 0.12f, 0.12f, 1},
     NO_GLOW,
     {0.12f, 0.13f, 0.16f, 1},
     false,
     {0.20f, 0.50f, 0.98f, 1},
     NO_GLOW,
     {0.10f, 0.10f, 0.12f, 1},
     Support::Pole,
     {1.0f, 0.86f, 0.86f, 0.95f},
     Net::Cloth,
     Decor::None,
     {},
     0.3f},
    {"ParkCourt",
     "Park Court",
     {1.0f, 0.80f, 0.14f, 1},
     NO_GLOW,
     {0.16f, 0.52f, 0.30f, 1},
     false,
     {0.96f, 0.96f, 0.90f, 1},
     NO_GLOW,
     {0.14f, 0.40f, 0.24f, 1},
     Support::Pole,
     {0.74f, 0.76f, 0.78f, 1},
     Net::Chain,
     Decor::None,
     {},
     0.5f},
    {"RecCenter",
     "Rec Center",
     {0.96f, 0.42f, 0.08f, 1},
     NO_GLOW,
     {0.72f, 0.50f, 0.30f, 1},
     false,
     {0.16f, 0.24f, 0.62f, 1},
     NO_GLOW,
     {0.95f, 0.95f, 0.95f, 1},
     Support::Ceiling,
     {1.0f, 0.92f, 0.40f, 0.95f},
     Net::Cloth,
     Decor::None,
     {},
     0.3f},
    {"LavaRim",
     "Lava Rim",
     {1.0f, 0.42f, 0.06f, 1},
     {0.9f, 0.28f, 0.02f},
     {0.18f, 0.12f, 0.12f, 1},
     false,
     {1.0f, 0.38f, 0.05f, 1},
     {0.85f, 0.25f, 0.02f},
     {0.22f, 0.16f, 0.15f, 1},
     Support::Pole,
     {1.0f, 0.55f, 0.25f, 0.95f},
     Net::Cloth,
     Decor::Flames,
     {1.0f, 0.55f, 0.10f, 1},
     0.2f},
    {"FrozenRim",
     "Frozen Rim",
     {0.85f, 0.95f, 1.0f, 1},
     {0.10f, 0.20f, 0.30f},
     {0.70f, 0.88f, 1.0f, 0.45f},
     true,
     {0.55f, 0.85f, 1.0f, 1},
     {0.05f, 0.18f, 0.28f},
     {0.70f, 0.82f, 0.92f, 1},
     Support::Ceiling,
     {0.80f, 0.94f, 1.0f, 0.95f},
     Net::Cloth,
     Decor::Icicles,
     {0.82f, 0.95f, 1.0f, 1},
     0.9f},
    {"JungleVine",
     "Jungle Vine",
     {0.46f, 0.30f, 0.16f, 1},
     NO_GLOW,
     {0.55f, 0.36f, 0.20f, 1},
     false,
     {0.20f, 0.60f, 0.22f, 1},
     NO_GLOW,
     {0.40f, 0.26f, 0.14f, 1},
     Support::Pole,
     {0.76f, 0.62f, 0.40f, 1},
     Net::Chain,
     Decor::Vines,
     {0.22f, 0.68f, 0.24f, 1},
     0.1f},
    {"NeonNight",
     "Neon Night",
     {0.10f, 0.95f, 0.90f, 1},
     {0.05f, 0.80f, 0.75f},
     {0.06f, 0.06f, 0.10f, 1},
     false,
     {1.0f, 0.20f, 0.70f, 1},
     {0.95f, 0.15f, 0.60f},
     {0.08f, 0.08f, 0.10f, 1},
     Support::Ceiling,
     {0.40f, 1.0f, 0.95f, 0.95f},
     Net::Cloth,
     Decor::Neon,
     {1.0f, 0.85f, 0.20f, 1},
     0.6f},
    {"GoldenCrown",
     "Golden Crown",
     {1.0f, 0.80f, 0.25f, 1},
     {0.25f, 0.16f, 0.02f},
     {0.97f, 0.95f, 0.92f, 1},
     false,
     {1.0f, 0.78f, 0.22f, 1},
     {0.20f, 0.12f, 0.0f},
     {1.0f, 0.78f, 0.25f, 1},
     Support::Pole,
     {1.0f, 0.84f, 0.35f, 1},
     Net::Chain,
     Decor::Crown,
     {0.95f, 0.15f, 0.30f, 1},
     1.0f},
    {"GalaxyPortal",
     "Galaxy Portal",
     {0.70f, 0.40f, 1.0f, 1},
     {0.45f, 0.20f, 0.85f},
     {0.06f, 0.05f, 0.18f, 1},
     false,
     {0.30f, 0.85f, 1.0f, 1},
     {0.20f, 0.60f, 0.90f},
     {0.20f, 0.15f, 0.40f, 1},
     Support::Floating,
     {0.80f, 0.60f, 1.0f, 0.95f},
     Net::Cloth,
     Decor::Galaxy,
     {1.0f, 0.95f, 0.70f, 1},
     0.8f},
};

// ---- Parts -------------------------------------------------------------------------------------------

// Backboard: its front face is 0.3 behind the ring's back edge; the ring sits near its bottom.
constexpr float BOARD_WIDTH = 3.4f;
constexpr float BOARD_HEIGHT = 1.8f;
constexpr float BOARD_DEPTH = 0.1f;
// With a height of 1.8 the board spans y = -0.18 to 1.62, the ring being at y = 0.
constexpr float BOARD_CENTER_Y = 0.72f;
constexpr float BOARD_FRONT_Z = RING_RADIUS + 0.3f;
// Poles reach a little below the arena's floor, so a dip of the shaking hoop never shows a gap.
constexpr float FLOOR_BELOW_RING = HOOP_HEIGHT + 0.3f;
// Net: pinned just inside the ring, narrowing to its bottom.
constexpr float NET_TOP_RADIUS = RING_RADIUS - 0.04f;
constexpr float NET_BOTTOM_RADIUS = 0.74f;
constexpr float NET_LENGTH = 1.3f;
// The simulated tube and the drawn one are built from the same radii, length, segments and rows.
// They have to stay in step, because the updater feeds one from the other, and the pinning counts
// on this many vertices in the top ring.
constexpr int NET_SEGMENTS = 16;
constexpr int NET_ROWS = 6;

// Maps shine to highlights: 0 gives specular 0.15 and shininess 16, 1 gives 0.75 and 64, and a
// row's 0.4 gives 0.39 and 35.2. A row's own `metal` reaches the support and the decoration; ring,
// board and trim pass fixed values.
std::shared_ptr<Material> MakeMaterial(const vec4& color, float metal, const vec3& glow = NO_GLOW) {
  auto m = std::make_shared<Material>(color);
  m->specular = 0.15f + 0.6f * metal;
  m->shininess = 16.0f + 48.0f * metal;
  m->emission = glow;
  return m;
}

// Merged meshes already have their poses baked into the vertices, so their nodes stay where they
// are created. The backboard and the nets are moved through the returned node.
engine::Node* AddMesh(engine::Scene& scene, engine::Node& parent, const char* name,
                      std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  engine::Node* n = scene.CreateNode(name, &parent);
  n->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return n;
}

// A cylinder of unit height along y stretched from `a` to `b`.
glm::mat4 Strut(const vec3& a, const vec3& b) {
  // The two ends must differ, since the direction is found by dividing by their distance.
  const vec3 d = b - a;
  const float length = glm::length(d);
  // The shortest rotation that takes the cylinder's own axis, +y, onto the direction from `a` to
  // `b`.
  const glm::quat q(vec3(0, 1, 0), d / length);
  // Read from right to left: stretch to the length, turn, then move to the midpoint. Callers
  // multiply a further scale on the right to set the thickness; it acts first, along the
  // cylinder's own x and z, and must keep y at 1 or the ends would miss `a` and `b`.
  return glm::translate(glm::mat4(1), (a + b) * 0.5f) * glm::mat4_cast(q) *
         glm::scale(glm::mat4(1), {1, length, 1});
}

// The ring is a mesh of its own so that it can glow at full strength, while the bracket and hooks
// share a second, dimmer material.
void BuildRing(engine::Scene& scene, engine::Node& visual, const HoopStyle& s) {
  AddMesh(scene, visual, "Ring", Mesh::Torus(RING_RADIUS, RING_TUBE, 48, 12),
          MakeMaterial(s.ring, 0.8f, s.ringGlow));
  // The bracket that holds the ring to the board, and the little hooks the net hangs from.
  auto parts = std::make_shared<Mesh>();
  // Reaches from 0.04 inside the ring's radius to 0.32 beyond it. The board's face is at 0.30, so
  // the bracket sinks slightly into both and leaves no gap.
  AppendMesh(*parts, *Mesh::Box({0.34f, 0.1f, 0.36f}), Pose({0, -0.02f, RING_RADIUS + 0.14f}), s.ring);
  AppendMesh(*parts, *Mesh::Box({0.22f, 0.3f, 0.06f}), Pose({0, -0.12f, BOARD_FRONT_Z - 0.03f}),
             s.ring * 0.8f);
  // Twelve hooks, 30 degrees apart. They sit 0.02 inside the ring's radius and 0.06 below its
  // centre, where they overlap the net's top edge at 0.04 inside and 0.04 below.
  for (int i = 0; i < 12; ++i) {
    const float a = glm::two_pi<float>() * float(i) / 12.0f;
    AppendMesh(*parts, *Mesh::Sphere(0.035f, 8, 6),
               Pose({std::cos(a) * (RING_RADIUS - 0.02f), -0.06f, std::sin(a) * (RING_RADIUS - 0.02f)}),
               s.ring * 0.85f);
  }
  // Guarantees one colour per vertex: colours already present stay, and any vertex without one
  // becomes white.
  parts->colors.resize(parts->positions.size(), {1, 1, 1, 1});
  AddMesh(scene, visual, "RingBracket", parts, MakeMaterial({1, 1, 1, 1}, 0.7f, s.ringGlow * 0.5f));
}

void BuildBoard(engine::Scene& scene, engine::Node& visual, const HoopStyle& s) {
  const float centreZ = BOARD_FRONT_Z + BOARD_DEPTH * 0.5f;
  // Glass gets specular 0.69 and shininess 59.2, an opaque board 0.27 and 25.6.
  auto boardMaterial = MakeMaterial(s.board, s.glassBoard ? 0.9f : 0.2f);
  // The glass rows have board alphas of 0.28 and 0.45. They need the transparent mode to be seen
  // through, and the strong rim keeps the pane's outline readable.
  if (s.glassBoard) {
    boardMaterial->mode = MaterialMode::Transparent;
    boardMaterial->rim = 0.8f;
  }
  engine::Node* board =
      AddMesh(scene, visual, "Backboard", Mesh::Box({BOARD_WIDTH, BOARD_HEIGHT, BOARD_DEPTH}), boardMaterial);
  board->SetLocalPosition({0, BOARD_CENTER_Y, centreZ});

  // Trim: the frame around the board and the shooter's square above the ring, on the front face.
  auto trim = std::make_shared<Mesh>();
  // A bar is 0.03 deep, so this centre puts its front 0.027 before the board and its back 0.003
  // inside it. No bar face shares a plane with the board's face, which would flicker.
  const float t = 0.09f, z = BOARD_FRONT_Z - 0.012f;
  const float halfW = BOARD_WIDTH * 0.5f, top = BOARD_CENTER_Y + BOARD_HEIGHT * 0.5f,
              bottom = BOARD_CENTER_Y - BOARD_HEIGHT * 0.5f;
  auto bar = [&](vec3 centre, vec3 size) { AppendMesh(*trim, *Mesh::Box(size), Pose(centre), s.trim); };
  // Bars are inset by half their thickness to keep the outer edges flush with the board: the top
  // is at 1.62, so this bar is centred at 1.575.
  bar({0, top - t * 0.5f, z}, {BOARD_WIDTH, t, 0.03f});
  bar({0, bottom + t * 0.5f, z}, {BOARD_WIDTH, t, 0.03f});
  bar({-halfW + t * 0.5f, BOARD_CENTER_Y, z}, {t, BOARD_HEIGHT, 0.03f});
  bar({halfW - t * 0.5f, BOARD_CENTER_Y, z}, {t, BOARD_HEIGHT, 0.03f});
  // Width, height, bottom edge and line thickness of the shooter's square. It starts 0.06 above
  // the ring's centre and ends at 0.78.
  const float sw = 1.0f, sh = 0.72f, sb = 0.06f, st = 0.06f;
  bar({0, sb + st * 0.5f, z}, {sw, st, 0.03f});
  bar({0, sb + sh - st * 0.5f, z}, {sw, st, 0.03f});
  bar({-sw * 0.5f + st * 0.5f, sb + sh * 0.5f, z}, {st, sh, 0.03f});
  bar({sw * 0.5f - st * 0.5f, sb + sh * 0.5f, z}, {st, sh, 0.03f});
  // A padded edge under the board, the kind every gym has.
  AppendMesh(*trim, *Mesh::Box({BOARD_WIDTH + 0.04f, 0.12f, BOARD_DEPTH + 0.06f}),
             Pose({0, bottom - 0.04f, centreZ}),
             s.glassBoard ? s.support : s.trim * vec4(0.8f, 0.8f, 0.8f, 1));
  // Frame, square and padded edge are one mesh with one material, so a trim glow lights the
  // padding as well.
  AddMesh(scene, visual, "BoardTrim", trim, MakeMaterial({1, 1, 1, 1}, 0.3f, s.trimGlow));
}

void BuildSupport(engine::Scene& scene, engine::Node& visual, const HoopStyle& s) {
  auto parts = std::make_shared<Mesh>();
  const float backZ = BOARD_FRONT_Z + BOARD_DEPTH;
  // The radius is 1, so the x and z scales below are the radii of the finished tubes.
  const auto cylinder = Mesh::Cylinder(1.0f, 1.0f, 16);
  switch (s.supportKind) {
    case Support::Pole: {
      // The pole stands 1.1 behind the board's back, and the arm and brace bridge that distance.
      const float poleZ = backZ + 1.1f;
      AppendMesh(*parts, *cylinder,
                 Strut({0, -FLOOR_BELOW_RING, poleZ}, {0, 0.95f, poleZ}) *
                     glm::scale(glm::mat4(1), {0.17f, 1, 0.17f}),
                 s.support);
      // The gooseneck arm and its brace.
      AppendMesh(*parts, *Mesh::Box({0.26f, 0.22f, poleZ - backZ + 0.1f}),
                 Pose({0, 0.75f, (backZ + poleZ) * 0.5f}), s.support);
      // The brace drops from the board's back at y = 0.1 to the pole at y = -0.9, below the level
      // arm, and so closes a triangle with it.
      AppendMesh(*parts, *cylinder,
                 Strut({0, 0.1f, backZ}, {0, -0.9f, poleZ}) * glm::scale(glm::mat4(1), {0.07f, 1, 0.07f}),
                 s.support);
      // A ball slightly wider than the pole (0.2 against 0.17) covers its flat end at y = 0.95.
      AppendMesh(*parts, *Mesh::Sphere(0.2f, 12, 8), Pose({0, 0.98f, poleZ}), s.support);
      // A padded wrap on the pole at head height of a standing player.
      AppendMesh(*parts, *cylinder,
                 Strut({0, 0.1f - HOOP_HEIGHT, poleZ}, {0, 1.8f - HOOP_HEIGHT, poleZ}) *
                     glm::scale(glm::mat4(1), {0.24f, 1, 0.24f}),
                 s.trim);
      break;
    }
    case Support::Ceiling:
      // Two struts from the board's top up and back into the ceiling, crossed by a tie.
      for (float side : {-1.0f, 1.0f}) {
        AppendMesh(*parts, *cylinder,
                   Strut({side * 1.05f, 1.5f, backZ + 0.05f}, {side * 1.6f, 9.0f, backZ + 2.8f}) *
                       glm::scale(glm::mat4(1), {0.07f, 1, 0.07f}),
                   s.support);
        AppendMesh(*parts, *Mesh::Box({0.22f, 0.22f, 0.12f}), Pose({side * 1.05f, 1.5f, backZ + 0.06f}),
                   s.support);
      }
      AppendMesh(*parts, *cylinder,
                 Strut({-1.3f, 4.5f, backZ + 1.45f}, {1.3f, 4.5f, backZ + 1.45f}) *
                     glm::scale(glm::mat4(1), {0.05f, 1, 0.05f}),
                 s.support);
      break;
    // The torus lies flat like the ring, so a quarter turn about x stands it up parallel to the
    // board. Its radius of 1.9 exceeds the board's half width of 1.7, which lets it show at both
    // sides.
    case Support::Floating:
      // No support: a glowing halo floats behind the board instead.
      AppendMesh(*parts, *Mesh::Torus(1.9f, 0.05f, 48, 8),
                 Pose({0, BOARD_CENTER_Y, backZ + 0.25f}, {90, 0, 0}), s.trim);
      break;
  }
  parts->colors.resize(parts->positions.size(), {1, 1, 1, 1});
  // The halo is drawn in the trim's colour, so it takes the trim's glow too. Poles and ceiling
  // struts stay unlit even on hoops whose trim glows.
  const vec3 glow = s.supportKind == Support::Floating ? s.trimGlow : NO_GLOW;
  AddMesh(scene, visual, "Support", parts, MakeMaterial({1, 1, 1, 1}, s.metal, glow));
}

// Built on the first call and then shared by all the nets until the program ends, so a change to
// this texture would show on all of them.
std::shared_ptr<engine::Texture> LatticeTexture() {
  static std::shared_ptr<engine::Texture> lattice = NetLatticeTexture(64, 0.045f);
  return lattice;
}

std::shared_ptr<Material> NetMaterial(const HoopStyle& s) {
  auto m = std::make_shared<Material>(s.net, MaterialMode::Transparent);
  m->mainTexture = LatticeTexture();
  // The tube is open at both ends, so the inside of its far wall is visible and must be drawn as
  // well.
  m->doubleSided = true;
  m->rim = 0.1f;
  m->specular = s.netKind == Net::Chain ? 0.8f : 0.1f;
  return m;
}

void BuildNet(engine::Scene& scene, engine::Node& visual, const HoopStyle& s) {
  // Filled while the drawn tube is built: it ties the drawn vertices to those of the simulated
  // tube. A chain net has no use for it and drops it.
  std::vector<uint32_t> source;
  auto drawn = std::make_shared<Mesh>(
      NetTubeForDrawing(NET_TOP_RADIUS, NET_BOTTOM_RADIUS, NET_LENGTH, NET_SEGMENTS, NET_ROWS, source));
  if (s.netKind == Net::Chain) {
    // Chains hang stiff and straight: no simulation.
    engine::Node* chain = AddMesh(scene, visual, "ChainNet", drawn, NetMaterial(s));
    // Hung just below the ring's centre, like the cloth net, so both kinds meet the hooks at the
    // same height.
    chain->SetLocalPosition({0, -0.04f, 0});
    return;
  }
  engine::Node* net = AddMesh(scene, visual, "Net", drawn, NetMaterial(s));
  net->SetLocalPosition({0, -0.04f, 0});
  auto* cloth = net->AddComponent<engine::Cloth>();
  // The cloth simulates this plain tube rather than the drawn mesh, and NetMeshUpdater carries the
  // result across through `vertexSource`.
  const Mesh body = NetTube(NET_TOP_RADIUS, NET_BOTTOM_RADIUS, NET_LENGTH, NET_SEGMENTS, NET_ROWS);
  engine::ClothMesh clothMesh;
  clothMesh.vertices = body.positions;
  clothMesh.indices = body.indices;
  cloth->SetMesh(std::move(clothMesh));
  std::vector<uint32_t> topRing;
  // Relies on NetTube listing the top ring first: vertices 0 to 15 are the edge at the hooks. If
  // that order changed, the wrong part of the net would be held and the rest would fall.
  for (uint32_t i = 0; i < uint32_t(NET_SEGMENTS); ++i) topRing.push_back(i);
  cloth->SetPinnedVertices(std::move(topRing));
  cloth->SetMass(0.4f);
  cloth->SetStiffness(0.8f);
  cloth->SetDamping(0.06f);
  // Sits on the same node as the cloth and the renderer, the two it has to connect.
  net->AddComponent<game::NetMeshUpdater>()->vertexSource = std::move(source);
}

void BuildDecor(engine::Scene& scene, engine::Node& visual, const HoopStyle& s) {
  // Leaves before anything is created, so a plain hoop has no empty "Decor" node.
  if (s.decor == Decor::None) return;
  auto parts = std::make_shared<Mesh>();
  const float top = BOARD_CENTER_Y + BOARD_HEIGHT * 0.5f;
  const float bottom = BOARD_CENTER_Y - BOARD_HEIGHT * 0.5f;
  const float frontZ = BOARD_FRONT_Z - 0.02f;
  // One emission for the whole merged mesh, so all the shapes of a decoration glow alike whatever
  // their vertex colours. Vines keep it at zero.
  vec3 glow = NO_GLOW;
  switch (s.decor) {
    case Decor::Flames:
      // Flame tongues licking up from the board's top edge.
      for (int i = 0; i < 7; ++i) {
        const float x = -1.2f + 0.4f * float(i);
        // The remainder runs 0, 2, 1 and repeats, giving heights of 0.35, 0.85 and 0.6: uneven
        // like fire, yet the same on each build.
        const float h = 0.35f + 0.25f * float((i * 5) % 3);
        // Cones are centred on their origin, so raising one by half its height sets its base on
        // the board's top edge.
        AppendMesh(*parts, *Mesh::Cone(0.16f, h, 10), Pose({x, top + h * 0.5f, BOARD_FRONT_Z + 0.05f}),
                   s.decorColor);
        // A yellow core at 60 percent of the height, raised by half of that to share the same
        // base. It is set 0.11 nearer the front so that it pokes out of the larger flame instead
        // of being buried in it.
        AppendMesh(*parts, *Mesh::Cone(0.08f, h * 0.6f, 8), Pose({x, top + h * 0.3f, BOARD_FRONT_Z - 0.06f}),
                   {1.0f, 0.9f, 0.3f, 1});
      }
      glow = {0.75f, 0.35f, 0.05f};
      break;
    case Decor::Icicles:
      for (int i = 0; i < 9; ++i) {
        const float x = -1.3f + 0.325f * float(i);
        // The remainder runs 0, 3, 2, 1, so the lengths go 0.25, 0.61, 0.49, 0.37 and repeat.
        const float h = 0.25f + 0.12f * float((i * 7) % 4);
        // Turned over to point down, so here the half height is subtracted: the base stays 0.04
        // below the board's edge and the tip hangs free.
        AppendMesh(*parts, *Mesh::Cone(0.07f, h, 8),
                   Pose({x, bottom - 0.04f - h * 0.5f, frontZ + 0.06f}, {180, 0, 0}), s.decorColor);
      }
      for (int i = 0; i < 10; ++i) {
        // The half step puts the first small icicle at 18 degrees, the next at 54 and so on round
        // the ring.
        const float a = glm::two_pi<float>() * (float(i) + 0.5f) / 10.0f;
        AppendMesh(*parts, *Mesh::Cone(0.035f, 0.16f, 6),
                   Pose({std::cos(a) * RING_RADIUS, -0.13f, std::sin(a) * RING_RADIUS}, {180, 0, 0}),
                   s.decorColor);
      }
      // Snow on the board's top edge.
      AppendMesh(*parts, *Mesh::Box({BOARD_WIDTH + 0.1f, 0.1f, BOARD_DEPTH + 0.14f}),
                 Pose({0, top + 0.04f, BOARD_FRONT_Z + BOARD_DEPTH * 0.5f}), {1, 1, 1, 1});
      glow = {0.10f, 0.18f, 0.25f};
      break;
    case Decor::Vines:
      // Leaves along the board's edges and a vine wound round the ring.
      for (int i = 0; i < 16; ++i) {
        // Divided by 15, not 16, so the last leaf lands exactly on 1.4. Even leaves go to the top
        // edge and odd ones to the bottom.
        const float x = -1.4f + 2.8f * float(i) / 15.0f;
        const float y = (i % 2 == 0) ? top : bottom;
        // A flattened sphere serves as a leaf. Steps of 37 degrees and shades of 0.8, 0.9 and 1.0
        // keep neighbours from looking alike.
        AppendMesh(*parts, *Mesh::Sphere(0.17f, 10, 6),
                   Pose({x, y, frontZ}, {0, 0, float(i * 37)}, {1.3f, 0.6f, 0.5f}),
                   s.decorColor * (0.8f + 0.1f * float(i % 3)));
      }
      for (int i = 0; i < 24; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 24.0f;
        // Beads 15 degrees apart follow the ring's centre line. The sine takes its argument in
        // radians, so they bob up and down by at most 0.05 and look wound rather than laid.
        AppendMesh(
            *parts, *Mesh::Sphere(0.05f, 8, 6),
            Pose({std::cos(a) * RING_RADIUS, 0.05f * std::sin(float(i) * 2.0f), std::sin(a) * RING_RADIUS}),
            s.decorColor);
      }
      break;
    case Decor::Neon:
      // A glowing star above the square, and bulbs along the bottom edge.
      for (int i = 0; i < 5; ++i) {
        // Each bar passes through the star's centre and makes two points, so five bars at 36
        // degree steps give ten even points; a half turn is enough.
        AppendMesh(*parts, *Mesh::Box({0.06f, 0.36f, 0.03f}),
                   Pose({0, 1.33f, frontZ - 0.01f}, {0, 0, float(i) * 36.0f}), s.decorColor);
      }
      for (int i = 0; i < 9; ++i)
        AppendMesh(*parts, *Mesh::Sphere(0.05f, 8, 6),
                   Pose({-1.2f + 0.3f * float(i), bottom + 0.18f, frontZ}), i % 2 ? s.ring : s.trim);
      glow = {0.8f, 0.6f, 0.2f};
      break;
    case Decor::Crown:
      // A crown on the board: a gold band, five points with jewels.
      AppendMesh(*parts, *Mesh::Box({1.5f, 0.2f, 0.16f}), Pose({0, top + 0.1f, BOARD_FRONT_Z + 0.05f}),
                 s.trim);
      for (int i = 0; i < 5; ++i) {
        const float x = -0.6f + 0.3f * float(i);
        // The middle point is tallest at 0.7, its neighbours are 0.45 and the outer two 0.55.
        const float h = i == 2 ? 0.7f : (i % 2 ? 0.45f : 0.55f);
        // The band is 0.2 tall and stands on the board, so the points start at its upper edge. The
        // ball that follows sits right on the tip.
        AppendMesh(*parts, *Mesh::Cone(0.13f, h, 12), Pose({x, top + 0.2f + h * 0.5f, BOARD_FRONT_Z + 0.05f}),
                   s.trim);
        AppendMesh(*parts, *Mesh::Sphere(0.07f, 10, 8), Pose({x, top + 0.2f + h, BOARD_FRONT_Z + 0.05f}),
                   s.trim);
        // The quarter turn about x lays the gem's axis along z, so it faces the viewer from the
        // front of the band.
        AppendMesh(*parts, *Mesh::Gem(0.07f, 0.1f, 8),
                   Pose({x, top + 0.1f, BOARD_FRONT_Z - 0.05f}, {-90, 0, 0}),
                   i % 2 ? vec4(0.2f, 0.5f, 1.0f, 1) : s.decorColor);
      }
      AppendMesh(*parts, *Mesh::Gem(0.16f, 0.22f, 8),
                 Pose({0, BOARD_CENTER_Y + 0.62f, frontZ - 0.05f}, {-90, 0, 0}), s.decorColor);
      glow = {0.12f, 0.07f, 0.0f};
      break;
    case Decor::Galaxy:
      // Stars scattered over the board and two orbits circling the ring.
      for (int i = 0; i < 26; ++i) {
        // Keeping the fraction of a growing multiple scatters the stars without a random
        // generator, so the template and later builds match. Star 2 gives 1.236, keeps 0.236 and
        // lands at x = -0.69.
        const float x = -1.3f + std::fmod(float(i) * 0.618f, 1.0f) * 2.6f;
        // The fraction is scaled to the board's height less a margin of 0.15 at both ends, so
        // stars stay between y = -0.03 and 1.47. Star 2 keeps 0.864 and lands at 1.27.
        const float y = bottom + 0.15f + std::fmod(float(i) * 0.382f + 0.1f, 1.0f) * (BOARD_HEIGHT - 0.3f);
        const float r = 0.025f + 0.02f * float(i % 3);
        AppendMesh(*parts, *Mesh::Sphere(r, 6, 4), Pose({x, y, frontZ}), s.decorColor);
      }
      // The two orbits differ in radius and tilt in opposite directions, so they read as separate
      // paths.
      AppendMesh(*parts, *Mesh::Torus(RING_RADIUS + 0.28f, 0.025f, 48, 6), Pose({0, 0, 0}, {14, 0, 20}),
                 s.trim);
      AppendMesh(*parts, *Mesh::Torus(RING_RADIUS + 0.4f, 0.02f, 48, 6), Pose({0, 0, 0}, {-10, 0, -24}),
                 s.ring);
      // Three larger beads, 120 degrees apart, at the inner orbit's radius. They rise by up to
      // 0.25 on the board's side and sink as far at the front.
      for (int i = 0; i < 3; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 3.0f + 0.4f;
        AppendMesh(*parts, *Mesh::Sphere(0.09f, 10, 8),
                   Pose({std::cos(a) * (RING_RADIUS + 0.28f), 0.25f * std::sin(a),
                         std::sin(a) * (RING_RADIUS + 0.28f)}),
                   s.decorColor);
      }
      glow = {0.55f, 0.50f, 0.55f};
      break;
    // Never reached because of the early return; it keeps the switch complete over the enum.
    case Decor::None: break;
  }
  AddMesh(scene, visual, "Decor", parts, MakeMaterial({1, 1, 1, 1}, s.metal, glow));
}

// Replaces the round ring with straight boxes, whose hollow middle lets bodies fall through. They
// hang under the model and not under "Visual", which is what keeps them out of the icon's copy.
void BuildRimColliders(engine::Scene& scene, engine::Node& model) {
  engine::Node* rim = scene.CreateNode("Rim", &model);
  // Each box is one chord of the ring's octagon, a little longer so the corners close.
  const float chord = 2.0f * RING_RADIUS * std::sin(glm::pi<float>() / RIM_COLLIDER_COUNT) + 0.04f;
  for (int i = 0; i < RIM_COLLIDER_COUNT; ++i) {
    const float degrees = 360.0f * float(i) / RIM_COLLIDER_COUNT;
    const float a = glm::radians(degrees);
    engine::Node* n = scene.CreateNode("RimCollider" + std::to_string(i + 1), rim);
    // Box 1 sits at +x and is turned by -90 degrees, so its long side runs along z. A quarter of
    // the way round, a box sits at +z, turned by -180, and its long side runs along x.
    n->SetLocalPosition({std::cos(a) * RING_RADIUS, 0, std::sin(a) * RING_RADIUS});
    // Along the ring's tangent at that angle.
    n->SetLocalEulerAngles({0, -degrees - 90.0f, 0});
    n->AddComponent<engine::BoxCollider>()->SetSize({chord, RING_TUBE * 2, RING_TUBE * 2});
    // Put on each box rather than on "Rim", next to the collider it belongs to.
    n->AddComponent<game::HoopRingCollider>();
  }
}

// ---- Icons -------------------------------------------------------------------------------------------

// Builds a stage far from the arena: a still copy of the model's look and a camera drawing it into
// `target`. Only the look is copied, so the stage adds nothing to the match's physics; its net hangs
// at rest instead of being simulated.
void StageIcon(engine::Scene& scene, const engine::Node& model, int index,
               const std::shared_ptr<engine::RenderTexture>& target) {
  // Created apart from the template, which stays inactive and would keep the camera from drawing.
  engine::Node* stage = scene.CreateNode("HoopIconStage" + std::to_string(index));
  // Stages are 20 apart, far more than a camera's view is wide, so no icon shows its neighbour.
  // Stage 3, for example, is at x = -1060.
  stage->SetLocalPosition({-1000.0f - 20.0f * float(index), -1000.0f, 0});
  // Copied while the stage is inactive, so the net's cloth is switched off before it ever wakes.
  stage->SetActive(false);
  // Needs the "Visual" child to exist, since the result of Find is dereferenced at once.
  engine::Node* copy = scene.Instantiate(*model.Find("Visual"), stage);
  // The nodes are still inactive at this point, so the search is told to include such nodes;
  // otherwise the cloth would be missed and would start with the stage.
  for (auto* cloth : copy->GetComponentsInChildren<engine::Cloth>(true)) cloth->SetEnabled(false);
  // Without a running cloth there is nothing to copy, so the net keeps the shape it was built
  // with.
  for (auto* net : copy->GetComponentsInChildren<game::NetMeshUpdater>(true)) net->SetEnabled(false);
  stage->SetActive(true);
  stage->AddComponent<game::HoopIconStage>()->turn = index;
  engine::Node* cam = scene.CreateNode("IconCamera", stage);
  // In front of the hoop, on the side away from the board, and a little above the ring. The 4
  // degree tilt lowers the line of sight by about 0.43 over this distance, so it meets the ring's
  // plane near y = -0.08.
  cam->SetLocalPosition({0, 0.35f, -6.2f});
  cam->SetLocalEulerAngles({4, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  // At a distance of 6.2 this shows about 3.3 units, enough for the 2.96 from the net's lower edge
  // to the board's top.
  camera->fieldOfView = 30;
  // Zero alpha leaves the area around the hoop transparent in the icon.
  camera->backgroundColor = {0, 0, 0, 0};
  camera->depth = -10;
  camera->targetTexture = target;
}

}  // namespace

// The result follows the table's order, so a template's index is also its row and the number of
// its icon stage.
std::vector<engine::Node*> BuildHoopTemplates(engine::Scene& scene, engine::Node& parent) {
  std::vector<engine::Node*> templates;
  for (int i = 0; i < HOOP_COUNT; ++i) {
    const HoopStyle& s = STYLES[i];
    engine::Node* model = scene.CreateNode(s.nodeName, &parent);
    // Switched off before any part is added, so the cloth and the colliders are never live in the
    // template itself.
    model->SetActive(false);
    engine::Node* visual = scene.CreateNode("Visual", model);
    BuildRing(scene, *visual, s);
    BuildBoard(scene, *visual, s);
    BuildSupport(scene, *visual, s);
    BuildNet(scene, *visual, s);
    BuildDecor(scene, *visual, s);
    BuildRimColliders(scene, *model);
    auto* info = model->AddComponent<game::HoopInfo>();
    info->name = s.displayName;
    auto target = std::make_shared<engine::RenderTexture>(HOOP_ICON_SIZE, HOOP_ICON_SIZE);
    // The info and the stage's camera share one texture, so the icon can be handed out now and
    // fills in once the camera has drawn.
    info->icon = target;
    StageIcon(scene, *model, i, target);
    templates.push_back(model);
  }
  return templates;
}

}  // namespace content
