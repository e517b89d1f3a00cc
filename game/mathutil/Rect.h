#pragma once
// An axis-aligned rectangle given by its minimum corner and its size.

namespace game {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

}  // namespace game
