#pragma once
// Maps objects of an original tree to their copies while a tree is being instantiated.

#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

class ReferenceMap {
 public:
  void Add(const Object* original, Object* copy) { map[original] = copy; }

  /// The copy of `original` if it is part of the copied tree, else `original` itself.
  template <typename T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    auto it = map.find(static_cast<const Object*>(original));
    return it == map.end() ? original : static_cast<T*>(it->second);
  }
  template <typename T>
  void operator()(Ref<T>& ref) const {
    if (ref.Raw()) ref.Set(Map(ref.Raw()));
  }
  template <typename T>
  void operator()(T*& ptr) const {
    ptr = Map(ptr);
  }

 private:
  std::unordered_map<const Object*, Object*> map;
};

}  // namespace engine
