#pragma once
// The process-wide string table from "CSVs/AllStrings-EN": texts by key, "##" standing for a line break
// and bracketed placeholders ("[name]") filled from arguments.

#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace game {

class Localization {
 public:
  /// The table has been loaded.
  static bool GetInitCalled() { return initCalled; }
  /// Loads the table, replacing any loaded before.
  static void Init();
  /// The text with its line breaks; empty for a key not in the table.
  static std::string GetText(const std::string& key);
  /// The text with its line breaks and the i-th distinct placeholder replaced, wherever it occurs, by
  /// `arguments[i]`. Placeholders beyond the arguments given stay as they are.
  static std::string GetText(const std::string& key, const std::vector<std::string>& arguments);
  /// `s` without every shortest run from `begin` to the next `end` (both included, within a line).
  static std::string RemoveBetween(const std::string& s, char begin, char end);
  /// Fills the labels of a mystery-box panel under `canvas`; missing labels are skipped.
  static void SetMysteryBoxLocalizationValues(const engine::Node& canvas);
  /// Fills the labels of the ad-consent popup under `canvas`; missing labels are skipped.
  static void SetPelcoraLocalizationValues(const engine::Node& canvas);

 private:
  static std::map<std::string, std::string> allStrings;
  static bool initCalled;
};

}  // namespace game
