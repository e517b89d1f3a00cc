/*
 * Finds text files by searching an ordered list of root folders and reads them whole. LoadText
 * relies on Locate for the path and on DropByteOrderMark to tidy the content; a missing resource
 * gives a warning and no value.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Falls back to the working directory when the link can't be read.
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

Resources::Resources() {
  if (const char* env = std::getenv("RIMRIVALS_RESOURCES"); env && *env) roots.emplace_back(env);
  auto dir = ExecutableDir();
  roots.push_back(dir / "resources");
  roots.push_back(dir / ".." / "share" / "rimrivals" / "resources");
}

std::optional<std::filesystem::path> Resources::Locate(const std::string& path) const {
  // Resource paths are relative names of shipped files; refuse anything that climbs out of a root.
  std::filesystem::path rel(path);
  if (path.empty() || rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  // Tries the bare name, then .csv, then .txt in one root before the next, so an earlier root's
  // AINames.txt wins over a later root's AINames.csv.
  for (const auto& root : roots) {
    for (const char* ext : {"", ".csv", ".txt"}) {
      auto candidate = root / (path + ext);
      std::error_code ec;
      // The error code overload reports failure as false instead of throwing.
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

void Resources::DropByteOrderMark(std::string& text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
  auto found = Locate(path);
  if (!found) {
    Log::Warn("Resource {} not found", path);
    return std::nullopt;
  }
  std::ifstream in(*found, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  DropByteOrderMark(content);
  return content;
}

}  // namespace engine
