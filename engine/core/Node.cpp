/*
 * Composes world transforms from local ones on demand and keeps a node's place in the hierarchy.
 * Setters write a local value and mark the subtree stale; a world getter goes through World, which
 * recomposes the node after its parent when the cache is stale. World setters convert to local
 * space with the parent's inverse and then use the local setters. Each node is owned by its
 * parent's child list or by the scene's root list, so moving it means moving that ownership.
 * Effective activity changes and new components are reported to the scene, which runs the
 * callbacks.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

Node::Node(Scene& s, std::string n) : scene(&s), name(std::move(n)) {}

// Freeing children recursively makes destruction depth first: a whole branch is gone before this
// node's own components go.
Node::~Node() {
  // Children first, then components, so a component's destructor still sees a whole node.
  children.clear();
  components.clear();
}

void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // Applied z, then x, then y: the order game designers expect of "euler angles".
  localRotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                  glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  InvalidateWorld();
}

// Marks this node before going down, and InvalidateWorld skips a child that is already stale. That
// is correct only while every descendant of a stale node is stale too, so code that clears the
// flag must compose the parent first.
void Node::InvalidateSubtree() {
  worldStale = true;
  for (const auto& child : children) child->InvalidateWorld();
}

// The same compositions, in the same order, as reading them afresh up the hierarchy: cached and
// recomputed values are equal to the bit.
void Node::UpdateWorld() const {
  const glm::mat4 local = GetLocalMatrix();
  if (parent) {
    // World recomposes a stale parent first, recursing up to the nearest ancestor that is current.
    // This keeps the rule that a current node has no stale ancestor.
    const Node& p = parent->World();
    worldMatrix = p.worldMatrix * local;
    worldPosition = glm::vec3(p.worldMatrix * glm::vec4(localPosition, 1.0f));
    worldRotation = p.worldRotation * localRotation;
    // Scales multiply per axis without regard to rotation, so a parent at (2, 1, 1) and a child at
    // (3, 1, 1) give (6, 1, 1) even when the child is turned.
    worldScale = p.worldScale * localScale;
  } else {
    worldMatrix = local;
    worldPosition = localPosition;
    worldRotation = localRotation;
    worldScale = localScale;
  }
  worldStale = false;
}

namespace {

glm::vec3 EulerFromQuat(const glm::quat& q) {
  // Inverse of the y * x * z composition above.
  glm::mat3 m = glm::mat3_cast(q);
  // glm matrices are indexed by column, then row; for this composition m[2][1] is -sin(x). The
  // clamp that follows keeps rounding from pushing it outside asin's domain, which would give NaN.
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 degrees, y and z turn about the same axis and can't be told apart. The
    // whole turn goes into y: angles (90, 50, 20) read back as (90, 30, 0), the same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // Negative angles are shifted up a turn, so -30 set on an axis reads back as 330.
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.0f;
  }
  return deg;
}

}  // namespace

glm::vec3 Node::GetLocalEulerAngles() const { return EulerFromQuat(localRotation); }

// Builds translate * rotate * scale, so a point is scaled first, then rotated, then moved.
glm::mat4 Node::GetLocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Node::GetWorldMatrix() const { return World().worldMatrix; }

glm::vec3 Node::GetPosition() const { return World().worldPosition; }

void Node::SetPosition(const glm::vec3& world) {
  // Fails to give a usable position when the parent's matrix has no inverse, as with a zero scale
  // on one axis.
  SetLocalPosition(parent ? glm::vec3(glm::inverse(parent->GetWorldMatrix()) * glm::vec4(world, 1.0f))
                          : world);
}

glm::quat Node::GetRotation() const { return World().worldRotation; }

void Node::SetRotation(const glm::quat& world) {
  SetLocalRotation(parent ? glm::inverse(parent->GetRotation()) * world : world);
}

glm::vec3 Node::GetEulerAngles() const { return EulerFromQuat(GetRotation()); }

void Node::SetEulerAngles(const glm::vec3& degrees) {
  // Stores the angles as if they were local to build the quaternion, then takes the parent's
  // rotation off it. The parent's world rotation doesn't depend on this node, so the temporary
  // value can't affect it.
  SetLocalEulerAngles(degrees);
  if (parent) SetLocalRotation(glm::inverse(parent->GetRotation()) * localRotation);
}

glm::vec3 Node::GetLossyScale() const { return World().worldScale; }

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(GetWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(GetWorldMatrix()) * glm::vec4(world, 1.0f));
}

// Uses rotation alone, so scale and position leave a direction's length unchanged.
glm::vec3 Node::TransformDirection(const glm::vec3& local) const { return GetRotation() * local; }

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  // Moving a node under itself or a descendant would make a cycle that no root owns, so such calls
  // do nothing.
  if (newParent == parent || newParent == this || (newParent && newParent->IsChildOf(*this))) return;
  const bool wasActive = IsActiveInHierarchy();
  // The world pose must be read before the parent changes. Reading it also makes this node
  // current, so the InvalidateWorld after the move does reach the descendants.
  const glm::vec3 worldPos = GetPosition();
  const glm::quat worldRot = GetRotation();
  const glm::vec3 keptScale = GetLossyScale();

  auto& from = parent ? parent->children : scene->roots;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  // Ownership is held here between the two lists; erasing the entry without this move would delete
  // the node.
  std::unique_ptr<Node> self = std::move(*it);
  from.erase(it);
  parent = newParent;
  (parent ? parent->children : scene->roots).push_back(std::move(self));
  InvalidateWorld();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = parent ? parent->GetLossyScale() : glm::vec3(1);
    // Divides out the new parent's scale: a kept 6 under a parent at 2 becomes 3 locally. A zero
    // parent axis can't be divided out, so that axis takes the kept value.
    SetLocalScale(glm::vec3(ps.x != 0 ? keptScale.x / ps.x : keptScale.x,
                            ps.y != 0 ? keptScale.y / ps.y : keptScale.y,
                            ps.z != 0 ? keptScale.z / ps.z : keptScale.z));
  }
  const bool nowActive = IsActiveInHierarchy();
  if (wasActive != nowActive) scene->OnHierarchyActiveChanged(*this, nowActive);
}

int Node::GetSiblingIndex() const {
  const auto& list = parent ? parent->children : scene->roots;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent ? parent->children : scene->roots;
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  // After the erase, inserting at `to` puts the node at exactly that final index: moving A to 2 in
  // A B C D leaves B C D, then B C A D.
  list.insert(list.begin() + to, std::move(self));
}

// Takes the first live match at each level and never backtracks, so with two children named A only
// the first is searched for "A/B". An empty path gives null, not this node.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Node* next = nullptr;
    for (const auto& child : current->children) {
      if (child->name == part && !child->destroyPending) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  return const_cast<Node*>(current == this ? nullptr : current);
}

Node* Node::CreateChild(std::string childName) { return scene->CreateNode(std::move(childName), this); }

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = parent; n; n = n->parent) {
    if (n == &ancestor) return true;
  }
  return false;
}

bool Node::IsActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent) {
    if (!n->activeSelf) return false;
  }
  return true;
}

void Node::SetActive(bool value) {
  // Under an inactive parent the flag changes but the effective state doesn't, so the scene isn't
  // told.
  if (activeSelf == value) return;
  const bool wasActive = IsActiveInHierarchy();
  activeSelf = value;
  const bool nowActive = IsActiveInHierarchy();
  if (wasActive != nowActive) scene->OnHierarchyActiveChanged(*this, nowActive);
}

void Node::Attach(std::unique_ptr<Component> c) {
  // The owner must be set before the scene is told, since the scene may run Awake at once and
  // reads the node to decide.
  c->node = this;
  Component& ref = *c;
  components.push_back(std::move(c));
  scene->OnComponentAttached(ref);
}

bool Node::IsComponentDestroyPending(const Component& c) { return c.destroyPending; }

}  // namespace engine
