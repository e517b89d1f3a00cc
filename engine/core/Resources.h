#pragma once
// Text resources by path ("CSVs/AINames"), looked up in the shipped resource folders.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
 public:
  /// Search order: $RIMRIVALS_RESOURCES, then `resources/` beside the executable, then
  /// `../share/rimrivals/resources` from it (an installed build).
  Resources();
  void AddRoot(std::filesystem::path root) { roots.insert(roots.begin(), std::move(root)); }
  const std::vector<std::filesystem::path>& GetRoots() const { return roots; }
  /// The text of a resource, without a leading UTF-8 byte-order mark; the path may leave out its
  /// extension (.csv or .txt). Empty if missing.
  std::optional<std::string> LoadText(const std::string& path) const;
  /// Removes a leading UTF-8 byte-order mark, which editors may save and which is no part of the text.
  static void DropByteOrderMark(std::string& text);
  /// Where a resource would be read from, if it exists.
  std::optional<std::filesystem::path> Locate(const std::string& path) const;

 private:
  std::vector<std::filesystem::path> roots;
};

}  // namespace engine
