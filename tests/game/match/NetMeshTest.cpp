// The hoop's net mesh follows its cloth, and is left alone (normals, GPU copy) while the net rests.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Node.h"
#include "engine/physics/Cloth.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/NetMeshUpdater.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

TEST(NetMesh, FollowsTheSwingingNetAndIsLeftAloneWhileItRests) {
  testing::HeadlessGame game;
  game.RunFrames(1);
  NetMeshUpdater* net = nullptr;
  for (NetMeshUpdater* n : game.GetScene().GetComponentsOfType<NetMeshUpdater>())
    if (n->IsActiveAndEnabled() && n->GetComponent<engine::Cloth>()) net = n;
  ASSERT_NE(net, nullptr) << "no net on the arena's hoop";
  const engine::Mesh& mesh = *net->GetComponent<engine::MeshRenderer>()->mesh;
  // Nothing touches the net on the menu: it settles and rests.
  game.RunFrames(300);
  const uint64_t resting = mesh.GetVersion();
  game.RunFrames(60);
  EXPECT_EQ(mesh.GetVersion(), resting) << "a resting net's mesh is rebuilt every frame";
  // A jolt of the hoop swings it; the mesh follows.
  engine::Node& node = net->GetNode();
  node.SetPosition(node.GetPosition() + glm::vec3(0.3f, 0, 0));
  game.RunFrames(5);
  EXPECT_GT(mesh.GetVersion(), resting) << "the mesh missed the swing";
}

}  // namespace
}  // namespace game
