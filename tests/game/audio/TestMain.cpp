#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // OpenAL Soft's null device unless the run chose another driver (the wave-writer children do).
  setenv("ALSOFT_DRIVERS", "null", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
