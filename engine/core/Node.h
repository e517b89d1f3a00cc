#pragma once
// A node of the scene graph: name, transform, parent and ordered children, components, layer and an
// active flag.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;

class Node : public Object {
 public:
  Node(Scene& scene, std::string name);
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& GetName() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  Scene& GetScene() const { return *scene; }

  // Transform. Local values are relative to the parent; world values account for every ancestor. World
  // values are kept until a local value of the node or of an ancestor changes, so reading them again
  // costs no walk up the hierarchy; they are exactly what composing the locals anew gives.
  const glm::vec3& GetLocalPosition() const { return localPosition; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    InvalidateWorld();
  }
  const glm::quat& GetLocalRotation() const { return localRotation; }
  void SetLocalRotation(const glm::quat& r) {
    localRotation = r;
    InvalidateWorld();
  }
  /// Local rotation as Euler angles in degrees (applied z, then x, then y).
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 GetLocalEulerAngles() const;
  const glm::vec3& GetLocalScale() const { return localScale; }
  void SetLocalScale(const glm::vec3& s) {
    localScale = s;
    InvalidateWorld();
  }

  glm::vec3 GetPosition() const;
  void SetPosition(const glm::vec3& world);
  glm::quat GetRotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 GetEulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  /// The world scale, ignoring any shear from rotated, unevenly scaled parents.
  glm::vec3 GetLossyScale() const;
  glm::mat4 GetLocalMatrix() const;
  glm::mat4 GetWorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
  glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
  glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }

  // Hierarchy.
  Node* GetParent() const { return parent; }
  /// Moves the node under `newParent` (null: a root). With `worldPositionStays` the world pose is kept.
  void SetParent(Node* newParent, bool worldPositionStays = true);
  size_t GetChildCount() const { return children.size(); }
  Node* GetChild(size_t index) const { return children[index].get(); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  /// A descendant by slash-separated path of names ("A/B/C"); inactive nodes are found too.
  Node* Find(std::string_view path) const;
  /// A new child node.
  Node* CreateChild(std::string childName);
  bool IsChildOf(const Node& ancestor) const;

  // Activity.
  bool IsActiveSelf() const { return activeSelf; }
  bool IsActiveInHierarchy() const;
  void SetActive(bool value);
  int GetLayer() const { return layer; }
  void SetLayer(int value) { layer = value & 31; }
  /// Keeps this root node alive across scene loads.
  void SetPersistent(bool value) { persistent = value; }
  bool IsPersistent() const { return persistent; }
  bool IsDestroyPending() const { return destroyPending; }

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyPending(*c)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyPending(*c)) out.push_back(t);
    }
    return out;
  }
  /// Calls `visit` with each T on this node, as GetComponents lists them, without building a list.
  template <typename T, typename F>
  void ForEachComponent(F&& visit) const {
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyPending(*c)) visit(*t);
    }
  }
  /// The first T on this node or a descendant, depth first; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent) {
      if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> c);
  static bool IsComponentDestroyPending(const Component& c);
  /// The world values of this node and every descendant must be composed again.
  void InvalidateWorld() {
    if (!worldStale) InvalidateSubtree();
  }
  void InvalidateSubtree();
  void UpdateWorld() const;
  const Node& World() const {
    if (worldStale) UpdateWorld();
    return *this;
  }
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !IsActiveInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children) child->CollectInChildren(out, includeInactive);
  }

  Scene* scene;
  std::string name;
  glm::vec3 localPosition{0, 0, 0};
  glm::quat localRotation{1, 0, 0, 0};
  glm::vec3 localScale{1, 1, 1};
  // The composed world values. Stale on a node means stale on all of its descendants: a node is only
  // composed after its parent, so marking stops at the first node that is stale already.
  mutable glm::mat4 worldMatrix{1};
  mutable glm::vec3 worldPosition{0};
  mutable glm::quat worldRotation{1, 0, 0, 0};
  mutable glm::vec3 worldScale{1};
  mutable bool worldStale = true;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  std::vector<std::unique_ptr<Component>> components;
  int layer = 0;
  bool activeSelf = true;
  bool persistent = false;
  bool destroyPending = false;
};

}  // namespace engine
