/*
 * Each frame Update moves a rectangle node onto the vehicle's box, tests the circle node against
 * that area and logs the result. The circle's pose is saved before the rectangle moves and put
 * back after the test.
 */
#include "game/mathutil/intersectTest.h"

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/physics/BoxCollider.h"
#include "game/mathutil/MyMath.h"
#include "game/mathutil/Rect.h"

namespace game {

void intersectTest::Update() {
  engine::Node* v = vehicle.Get();
  engine::Node* c = circle.Get();
  engine::Node* r = rectangle.Get();
  engine::BoxCollider* box = v ? v->GetComponent<engine::BoxCollider>() : nullptr;
  // A half-built demo scene is skipped rather than followed into null nodes.
  if (!c || !r || !box) return;

  // The circle may hang under the rectangle; moving the rectangle must not move it for good.
  savedCirclePosition = c->GetPosition();
  savedCircleRotation = c->GetRotation();
  engine::Node* circleParent = c->GetParent();

  r->SetPosition(v->TransformPoint(box->GetCenter()));
  r->SetRotation(glm::quat(1, 0, 0, 0));

  const glm::vec3 at = r->GetPosition();
  const glm::vec3& size = box->GetSize();
  // Seen from above, so the world's z fills the rectangle's y. A centre at x = 4 with size 2 gives
  // x = 3 and width 2.
  Rect ground{at.x - size.x * 0.5f, at.z - size.z * 0.5f, size.x, size.z};
  engine::Log::Debug("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", ground.x, ground.y, ground.width,
                     ground.height);

  const glm::vec3 centre = c->GetPosition();
  bool hit = MyMath::CircleRectangleIntersectTest(ground, glm::vec2(centre.x, centre.z),
                                                  c->GetLocalScale().x * 0.5f);
  engine::Log::Debug("{}", hit);

  // The parent goes first so that the saved world pose is the last thing applied.
  c->SetParent(circleParent);
  c->SetPosition(savedCirclePosition);
  c->SetRotation(savedCircleRotation);
}

void intersectTest::RemapReferences(engine::ReferenceMap& map) {
  map(vehicle);
  map(circle);
  map(rectangle);
}

}  // namespace game
