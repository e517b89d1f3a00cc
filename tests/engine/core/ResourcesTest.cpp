// Text resources by name: a byte-order mark that an editor saved in front is dropped, nothing else.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"

namespace {

// Writes each case as a CSV file and loads it back by name without the extension. The process id
// in the folder name keeps parallel runs apart.
TEST(Resources, LeadingByteOrderMarkIsDroppedAndNothingElse) {
  const auto root = std::filesystem::path(testing::TempDir()) / ("rr-resources-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "CSVs");
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // Literals are split after the mark because a hex escape takes in every hex digit that follows,
  // such as the b here.
  const Case cases[] = {
      {"WithMark",
       "\xEF\xBB\xBF"
       "key,value\n",
       "key,value\n"},
      {"WithoutMark", "key,value\n", "key,value\n"},
      {"OnlyTheMark", "\xEF\xBB\xBF", ""},
      {"MarkInsideStays",
       "a\xEF\xBB\xBF"
       "b",
       "a\xEF\xBB\xBF"
       "b"},
      {"TwoMarksLoseOne",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "x",
       "\xEF\xBB\xBF"
       "x"},
  };
  engine::Resources resources;
  resources.AddRoot(root);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // LoadText reads them.
    std::ofstream(root / "CSVs" / (std::string(c.name) + ".csv"), std::ios::binary) << c.bytes;
    EXPECT_EQ(resources.LoadText(std::string("CSVs/") + c.name), c.text);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
