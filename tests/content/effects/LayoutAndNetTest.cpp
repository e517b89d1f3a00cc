// The screen-shape layout of the arena's dressing, and the hoop net's contact with the characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ArenaFxWorld.h"
#include "content/models/Hoops.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/match/HoopRotater.h"
#include "game/match/VisualHoopController.h"

namespace arenafx {
namespace {

// Builds the arena at many screen sizes and checks where its dressing lands, then tests the hoop's
// net and the display rotation. The layout cases compare local positions and scales with fixed
// numbers, while the board and plate tests project boxes through the arena camera and judge the
// resulting screen rectangles. The net tests hand made-up skins to the VisualHoopController and
// watch the cloth's collider list and tethers over time. Each test builds its own world, so the
// screen size is fixed before the arena is laid out.
struct LayoutCase {
  int width, height;
  float flagsScaleX, boardX, playerPlateX, aiPlateX;
};

class ArenaLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ArenaLayout, FitsTheDressingToTheScreen) {
  const LayoutCase c = GetParam();
  ArenaFxWorld world({.width = c.width, .height = c.height});
  const content::ArenaNodes& a = world.arena;
  EXPECT_FLOAT_EQ(a.flags->GetLocalScale().x, c.flagsScaleX);
  // Only the width of the flags is stretched; their height stays the same at every shape.
  EXPECT_FLOAT_EQ(a.flags->GetLocalScale().y, 1);
  for (engine::Node* board : {a.leftBoardGroup, a.rightBoardGroup})
    EXPECT_LT(glm::distance(board->GetLocalPosition(), glm::vec3(c.boardX, 0, 0)), 1e-6f);
  EXPECT_LT(glm::distance(a.playerScore->GetLocalPosition(), glm::vec3(c.playerPlateX, 0, 0)), 1e-6f);
  // The plates move by equal and opposite amounts, so their offsets mirror each other: -1.5 and
  // 1.5 on the widest screen, 1.125 and -1.125 on the tallest.
  EXPECT_LT(glm::distance(a.aiScore->GetLocalPosition(), glm::vec3(c.aiPlateX, 0, 0)), 1e-6f);
}

// The number after each case is height divided by width, so 500x700 is 1.4. At 1.5 and 2.0 nothing
// is moved or scaled, which pins down the neutral range between the two adjusted ends.
INSTANTIATE_TEST_SUITE_P(Aspects, ArenaLayout,
                         ::testing::Values(LayoutCase{500, 700, 1.2f, -0.4f, -1.5f, 1.5f},    // 1.4
                                           LayoutCase{600, 900, 1, 0, 0, 0},                  // 1.5
                                           LayoutCase{500, 1000, 1, 0, 0, 0},                 // 2.0
                                           LayoutCase{500, 1100, 1, 0.3f, 1.125f, -1.125f}),  // 2.2
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The shapes the game supports, and odd sizes next to the layout's thresholds.
struct ScreenSize {
  int width, height;
};
const ScreenSize SCREENS[] = {{720, 1008},  {690, 1000}, {600, 900},  {604, 960},  {600, 960}, {540, 960},
                              {1080, 1920}, {500, 1000}, {498, 1000}, {500, 1100}, {400, 880}};

// GoogleTest picks this up by argument type, so a failing case prints its size instead of raw
// bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Test names may hold only letters, digits and underscores, which is why the two numbers are
// joined by an x.
std::string ScreenName(const ::testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

/// A screen rectangle in viewport units.
struct ScreenRect {
  // Starts inside out, so the first point added sets both corners. While still empty, a rectangle
  // overlaps nothing and counts as inside.
  glm::vec2 min{1e9f}, max{-1e9f};
  void Add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool Overlaps(const ScreenRect& o) const {
    // The comparisons are strict, so rectangles that merely share an edge, such as 0 to 0.5 and
    // 0.5 to 1, do not overlap.
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  bool Inside() const { return min.x >= 0 && min.y >= 0 && max.x <= 1 && max.y <= 1; }
};

/// Where a world box (given by its local corners under `toWorld`) lands on screen.
ScreenRect Project(const engine::Camera& camera, const glm::mat4& toWorld, glm::vec3 lo, glm::vec3 hi) {
  ScreenRect r;
  // The three low bits of i choose the high or low end on x, y and z, which visits all eight
  // corners: i = 5 takes high x, low y, high z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    // The depth is dropped here, so the box must lie in front of the camera for the rectangle to
    // mean anything.
    r.Add(glm::vec2(camera.WorldToViewportPoint(glm::vec3(toWorld * glm::vec4(local, 1)))));
  }
  return r;
}

class SideBoards : public ::testing::TestWithParam<ScreenSize> {};

// Each board has its own stretch of the row, every slogan fits its board, and every board with a
// slogan is whole on screen: no word is cut by another board or by the screen's edge.
TEST_P(SideBoards, EverySloganReadsWhole) {
  const ScreenSize size = GetParam();
  ArenaFxWorld world({.width = size.width, .height = size.height});
  const auto& camera = *world.arena.camera->GetComponent<engine::Camera>();
  std::string error;
  // The slogans are measured with this font, so without one the size checks could not be made and
  // the test stops.
  auto font = engine::Font::FindDefault(error);
  ASSERT_NE(font, nullptr) << error;

  std::vector<std::pair<float, float>> spans;
  int slogans = 0;
  for (engine::Node* group : {world.arena.leftBoardGroup, world.arena.rightBoardGroup}) {
    for (size_t i = 0; i < group->GetChildCount(); ++i) {
      engine::Node* board = group->GetChild(i);
      engine::Node* panel = board->Find("Panel");
      if (!panel) continue;
      const engine::Bounds b = panel->GetComponent<engine::MeshRenderer>()->mesh->GetBounds();
      const glm::vec3 centre = panel->GetPosition();
      // Adds the mesh bounds to the world position without applying rotation or scale, so the
      // spans hold for panels that have neither.
      spans.emplace_back(centre.x + b.min.x, centre.x + b.max.x);
      engine::Node* slogan = board->Find("Slogan");
      // A board without a slogan has already added its span, so it still takes part in the overlap
      // check.
      if (!slogan) continue;
      ++slogans;
      auto* text = slogan->GetComponent<engine::TextMesh>();
      SCOPED_TRACE(text->text);
      const glm::vec2 extent = font->Measure(text->text, text->GetEmSize());
      // The 0.2 taken off the board's width leaves 0.1 free on each side of a centred slogan.
      EXPECT_LT(extent.x, b.GetSize().x - 0.2f) << "the slogan stays on its own board";
      EXPECT_LT(extent.y, b.GetSize().y);
      // The text box is centred on the slogan's node and has no depth, so the eight projected
      // corners fall on four points.
      const glm::vec3 half{extent * 0.5f, 0};
      EXPECT_TRUE(Project(camera, slogan->GetWorldMatrix(), -half, half).Inside()) << "on screen, whole";
    }
  }
  // Guards against passing with nothing checked, for instance if the child names looked up above
  // were changed.
  EXPECT_GE(slogans, 4);
  std::sort(spans.begin(), spans.end());
  // Once sorted by left edge, comparing neighbours is enough: if each board ends before the next
  // begins, no two boards overlap anywhere in the row.
  for (size_t i = 1; i < spans.size(); ++i) EXPECT_LT(spans[i - 1].second, spans[i].first) << "board " << i;
}

INSTANTIATE_TEST_SUITE_P(Screens, SideBoards, ::testing::ValuesIn(SCREENS), ScreenName);

class ScorePlates : public ::testing::TestWithParam<ScreenSize> {};

// On screen the plates lie under the feet of both standing characters, whole, at every shape.
TEST_P(ScorePlates, LeaveTheStandingCharactersFeetInView) {
  const ScreenSize size = GetParam();
  ArenaFxWorld world({.width = size.width, .height = size.height});
  const auto& camera = *world.arena.camera->GetComponent<engine::Camera>();
  for (engine::Node* plate : {world.arena.playerScore, world.arena.aiScore}) {
    engine::Node* body = plate->Find("Plate");
    ASSERT_NE(body, nullptr);
    const engine::Bounds b = body->GetComponent<engine::MeshRenderer>()->mesh->GetBounds();
    const ScreenRect onScreen = Project(camera, body->GetWorldMatrix(), b.min, b.max);
    EXPECT_TRUE(onScreen.Inside()) << plate->GetName();
    // Each plate is tested against both characters' feet, not just its own side's, since a plate
    // can reach across on a narrow screen.
    for (engine::Node* stand : {world.arena.playerStandPoint, world.arena.aiStandPoint}) {
      // Both shoes of a standing character, soles to ankles, toes to heels.
      const ScreenRect feet = Project(camera, glm::translate(glm::mat4(1), stand->GetPosition()),
                                      {-0.4f, 0, -0.35f}, {0.4f, 0.3f, 0.2f});
      // Compares bounding rectangles, which are at least as large as the projected boxes, so
      // passing here means the boxes themselves do not overlap.
      EXPECT_FALSE(onScreen.Overlaps(feet)) << plate->GetName() << " and the feet at " << stand->GetName();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScorePlates, ::testing::ValuesIn(SCREENS), ScreenName);

// A skin with two capsules and a sphere, like a ragdoll's bones.
engine::Node* Skin(engine::Scene& scene, const char* name, std::vector<engine::CapsuleCollider*>& capsules) {
  engine::Node* skin = scene.CreateNode(name);
  for (const char* bone : {"Spine", "Head"}) {
    engine::Node* n = scene.CreateNode(bone, skin);
    // Keeps the bones far away from the hoop, so they do not touch the net while the tests wait.
    n->SetPosition({30, 30, 0});
    // Capsules are appended to the caller's list, spine before head, so calling this for two skins
    // builds the joint list in the order expected of the cloth.
    capsules.push_back(n->AddComponent<engine::CapsuleCollider>());
  }
  // The sphere is not added to the list, so the exact comparison in the test fails if it leaks
  // into the net's capsules.
  scene.CreateNode("Hand", skin)->AddComponent<engine::SphereCollider>();
  return skin;
}

engine::Node* HoopWithNet(ArenaFxWorld& world) {
  engine::Scene& scene = world.engine.GetScene();
  engine::Node* catalog = scene.CreateNode("Catalog");
  for (engine::Node* t : content::BuildHoopTemplates(scene, *catalog)) {
    // Looks for the first template whose net carries a Cloth, checking the node before asking it
    // for the component. If there is none, the result is null and callers must test for it.
    if (t->Find("Visual/Net") && t->Find("Visual/Net")->GetComponent<engine::Cloth>()) {
      engine::Node* hoop = scene.Instantiate(*t, world.arena.visualGroup);
      hoop->SetActive(true);
      return hoop;
    }
  }
  return nullptr;
}

TEST(HoopNet, BothSkinsCapsulesPushTheNetAndTheTethersGoAfterASecondAndAHalf) {
  ArenaFxWorld world;
  engine::Scene& scene = world.engine.GetScene();
  auto* controller = world.arena.visualGroup->GetComponent<game::VisualHoopController>();
  ASSERT_NE(controller, nullptr);
  engine::Node* hoop = HoopWithNet(world);
  ASSERT_NE(hoop, nullptr);
  world.Run(1);
  auto* cloth = hoop->Find("Visual/Net")->GetComponent<engine::Cloth>();

  std::vector<engine::CapsuleCollider*> oldCapsules, capsules;
  controller->SetClothColliders(hoop, Skin(scene, "OldPlayer", oldCapsules),
                                Skin(scene, "OldAI", oldCapsules));
  engine::Node* playerSkin = Skin(scene, "PlayerSkin", capsules);
  engine::Node* aiSkin = Skin(scene, "AISkin", capsules);
  // One second of the first wait passes before the second call. If that call did not restart the
  // wait, the tethers would be off 0.5 seconds later.
  world.RunSeconds(1.0);
  // A new match: the list is replaced, player's capsules first, and the wait starts over.
  controller->SetClothColliders(hoop, playerSkin, aiSkin);
  // Vector equality checks the order too, and proves that none of the old skins' capsules remain.
  EXPECT_EQ(cloth->GetCapsuleColliders(), capsules);
  // Now 1.4 seconds after the second call but 2.4 after the first, so tethers still on show a
  // fresh wait. At 1.6 seconds they must be off.
  world.RunSeconds(1.4);
  EXPECT_TRUE(cloth->GetTethersEnabled());
  world.RunSeconds(0.2);
  EXPECT_FALSE(cloth->GetTethersEnabled());
}

TEST(HoopNet, AHoopWithoutAClothNetIsLeftAlone) {
  ArenaFxWorld world;
  engine::Scene& scene = world.engine.GetScene();
  auto* controller = world.arena.visualGroup->GetComponent<game::VisualHoopController>();
  engine::Node* plain = scene.CreateNode("PlainHoop", world.arena.visualGroup);
  // Has a node at the same path as a real net but no Cloth on it, so the lookup succeeds and only
  // the component is absent.
  scene.CreateNode("Net", scene.CreateNode("Visual", plain));
  std::vector<engine::CapsuleCollider*> capsules;
  controller->SetClothColliders(plain, Skin(scene, "P", capsules), nullptr);
  // Null hoop and null skins must be accepted as well. The two seconds that follow run past the
  // 1.5-second wait, so a delayed step would also be exercised.
  controller->SetClothColliders(nullptr, nullptr, nullptr);
  world.RunSeconds(2);
  SUCCEED();
}

TEST(HoopRotater, TurnsAboutItsUpAtItsSpeed) {
  ArenaFxWorld world;
  engine::Node* model = world.engine.GetScene().CreateNode("Display");
  model->AddComponent<game::HoopRotater>();
  world.RunSeconds(1.8);  // 50 degrees per second: 90 degrees
  // A quarter turn about +y carries +x to -z. The tolerance of 0.02 is a little over one degree,
  // more than the 0.83 degrees turned in one frame at 60 frames a second.
  EXPECT_LT(glm::distance(model->GetLocalRotation() * glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)), 0.02f);
}

}  // namespace
}  // namespace arenafx
