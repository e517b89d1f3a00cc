#pragma once
// The drawable size in pixels and the display density, as the platform reports them.

namespace engine {

class Screen {
 public:
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  /// Dots per inch; 0 when the platform cannot tell.
  float GetDpi() const { return dpi; }
  void Set(int w, int h, float d) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
    dpi = d;
  }

 private:
  int width = 540;
  int height = 960;
  float dpi = 0;
};

}  // namespace engine
