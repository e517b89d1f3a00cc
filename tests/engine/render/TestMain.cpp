#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Screenshot tests need a GL context but never a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
