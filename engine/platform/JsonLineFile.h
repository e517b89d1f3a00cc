#pragma once
// A file that grows by one JSON line per record: opened for appending on first use, flushed per line.
// A file whose last line was cut short gets a line feed first, so only that line stays broken. A path
// without a folder (there is no data folder) is never written.

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {

class JsonWriter;

class JsonLineFile {
 public:
  explicit JsonLineFile(std::filesystem::path path);

  /// Starts a record: an object whose first member is "timestamp" (milliseconds since 1970, UTC).
  static JsonWriter BeginRecord();
  /// Appends the finished record as one line. A file that cannot be written logs one line, once,
  /// and later records are dropped: measurement never stops the game.
  void Append(const JsonWriter& record);

  const std::filesystem::path& GetPath() const { return path; }
  bool HasFailed() const { return failed; }

 private:
  bool Open();
  void Fail(const std::string& why);

  std::filesystem::path path;
  std::ofstream out;
  bool failed = false;
};

}  // namespace engine
