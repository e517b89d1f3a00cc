#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Never a sound card: OpenAL Soft's null device unless the run chose another driver (ctest does
  // the same; the wave-writer children choose theirs).
  setenv("ALSOFT_DRIVERS", "null", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
