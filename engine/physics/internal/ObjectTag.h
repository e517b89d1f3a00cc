#pragma once
// What a Bullet collision object stands for (its user pointer).

#include <cstdint>

namespace engine {

struct BodyState;
struct ColliderState;

struct ObjectTag {
  enum class Kind { Body, Collider };
  Kind kind = Kind::Body;
  BodyState* body = nullptr;          // the body itself, or the body a trigger collider belongs to
  ColliderState* collider = nullptr;  // a standalone collider (trigger or static)
  int layer = 0;
  bool trigger = false;
};

}  // namespace engine
