#pragma once
// Liveness tokens and weak references for nodes and components.

#include <memory>

namespace engine {

/// Base of everything a weak reference may point at. The token dies with the object (or when it is
/// destroyed by the scene), so a `Ref` never follows a dangling pointer.
class Object {
 public:
  Object() : alive(std::make_shared<bool>(true)) {}
  Object(const Object&) : alive(std::make_shared<bool>(true)) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { *alive = false; }

  /// False once the object has been destroyed (its memory may still exist until the end of the frame).
  bool IsAlive() const { return *alive; }
  const std::shared_ptr<bool>& AliveToken() const { return alive; }

 protected:
  void MarkDead() { *alive = false; }

 private:
  std::shared_ptr<bool> alive;
};

/// A weak reference to a node or component: Get() is null once the target is destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }

  void Set(T* target) {
    ptr = target;
    token = target ? std::weak_ptr<bool>(target->AliveToken()) : std::weak_ptr<bool>();
  }
  T* Get() const {
    auto t = token.lock();
    return (t && *t) ? ptr : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  /// The pointer as stored, alive or not; only for remapping copies.
  T* Raw() const { return ptr; }

 private:
  T* ptr = nullptr;
  std::weak_ptr<bool> token;
};

}  // namespace engine
