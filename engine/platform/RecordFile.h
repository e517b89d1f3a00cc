#pragma once
// A small save file of text records, kept by the desktop stand-ins in the data folder: a first line
// that says what the file holds (starting with '#'), then one record a line with its fields separated
// by tabs; tab, line feed, carriage return and backslash inside a field are written \t \n \r \\.
// A write replaces the whole file through a synced temporary file and a rename, so a crash leaves the
// old file or the new one, never half of one. A path without a folder (there is no data folder) is
// never read or written.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RecordFile {
 public:
  struct Record {
    /// 1-based line number in the file, for messages.
    std::size_t line = 0;
    std::vector<std::string> fields;
  };
  struct Contents {
    /// False when the file exists but could not be read; then `why` says why and nothing else is set.
    bool readable = true;
    std::string why;
    bool exists = false;
    std::vector<Record> records;
    /// One entry per line that could not be read as a record ("line 4: ...").
    std::vector<std::string> problems;
  };

  /// A file at `path` whose first line is "# " + `description`, created with permission `mode`.
  RecordFile(std::filesystem::path path, std::string description, unsigned mode = 0644);

  /// The records as they are on disk now; reading never changes anything.
  Contents Read() const;
  /// Replaces the file with these records, creating the folder if needed. False, with `why`, when
  /// the folder or the file cannot be written; the old file is then untouched.
  bool Write(const std::vector<std::vector<std::string>>& records, std::string& why) const;
  /// Copies the file beside itself as "<name>.broken-<local time>" before a repaired version replaces
  /// it, so nothing the player had is lost. The copy's path, or nothing with `why`.
  std::optional<std::filesystem::path> KeepBrokenCopy(std::string& why) const;

  const std::filesystem::path& GetPath() const { return path; }

  static std::string EscapeField(std::string_view field);
  /// The field as written before escaping; nothing for a backslash that starts no known escape.
  static std::optional<std::string> UnescapeField(std::string_view field);

 private:
  std::filesystem::path path;
  std::string description;
  unsigned mode;
};

}  // namespace engine
