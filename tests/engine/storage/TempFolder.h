#pragma once
// A fresh folder under the test program's temp dir, removed again when the test ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace storagetest {

class TempFolder {
 public:
  /// A folder under `base` (default: the test program's temp dir).
  explicit TempFolder(const std::filesystem::path& base = testing::TempDir()) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path = base / ("rr-store-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }

  /// A memory-backed folder where syncs cost nothing, for tests that sync thousands of times; the
  /// usual temp dir where there is none.
  static std::filesystem::path MemoryBacked() {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    return std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0
               ? shm
               : std::filesystem::path(testing::TempDir());
  }

 private:
  std::filesystem::path path;
};

}  // namespace storagetest
