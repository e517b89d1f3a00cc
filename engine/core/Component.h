#pragma once
// The base of every behaviour attached to a node.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class Node;
class Collider;
struct Collision;
class ReferenceMap;

class Component : public Object {
 public:
  Component() = default;
  /// Copies the designer-facing state only: a copy is not attached and has run no callback.
  Component(const Component& other) : Object(other), enabled(other.enabled) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  Node& GetNode() const { return *node; }
  bool IsEnabled() const { return enabled; }
  /// Turns Update & co. on or off; OnEnable / OnDisable follow when the node is active.
  void SetEnabled(bool value);
  /// Enabled and on a node that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Lower runs first in every phase (Awake, OnEnable, Start, the updates); ties run in creation order.
  virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnApplicationPause(bool) {}

  /// A fresh copy for Instantiate. `ComponentT` writes it for copyable components.
  virtual std::unique_ptr<Component> Clone() const = 0;
  /// After a tree is copied, points references into the original tree at the copies.
  virtual void RemapReferences(ReferenceMap&) {}

  /// Starts a named sequence; it runs at once up to its first wait.
  CoroutineHandle StartCoroutine(std::string name, Coroutine co);
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();

  template <typename T>
  T* GetComponent() const;

 private:
  friend class Node;
  friend class Scene;
  Node* node = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool enabledCalled = false;
  bool started = false;
  bool destroyPending = false;
  /// Its node is being destroyed: OnDestroy has run and the scene's lists drop it.
  bool tornDown = false;
  uint64_t creationIndex = 0;
};

/// Gives a component its Clone() by copy construction.
template <typename Derived, typename Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine

#include "engine/core/Node.h"

template <typename T>
T* engine::Component::GetComponent() const {
  return node ? node->GetComponent<T>() : nullptr;
}
