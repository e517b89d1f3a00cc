#include "game/progression/Localization.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/progression/CSVReader.h"

namespace game {

std::map<std::string, std::string> Localization::allStrings;
bool Localization::initCalled = false;

namespace {

constexpr const char* STRINGS_RESOURCE = "CSVs/AllStrings-EN";
constexpr std::string_view LINE_BREAK_MARK = "##";
constexpr const char* LOG_SEPARATOR = "---------------------------------";

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

struct Run {
  size_t at;
  size_t length;
};

// Every shortest run from `begin` to the next `end`, both included, left to right and not overlapping;
// a run never crosses a line feed. A hand scan rather than a regular expression: the two characters
// are always literal, letters included.
std::vector<Run> FindRuns(std::string_view s, char begin, char end) {
  std::vector<Run> runs;
  for (size_t i = s.find(begin); i != std::string_view::npos; i = s.find(begin, i)) {
    size_t j = i + 1;
    while (j < s.size() && s[j] != end && s[j] != '\n') ++j;
    if (j < s.size() && s[j] == end) {
      runs.push_back({i, j - i + 1});
      i = j + 1;
    } else {
      ++i;
    }
  }
  return runs;
}

// The label on the node at `path`, or on its first descendant that has one
// ("the text label of a button"). Null, with a log line, when the scene lacks
// it.
engine::Text* FindLabel(const engine::Node& root, std::string_view path) {
  engine::Node* node = root.Find(path);
  engine::Text* label = node ? node->GetComponentInChildren<engine::Text>(true) : nullptr;
  if (!label) engine::Log::Warn("Localization: no label at {}", path);
  return label;
}

void Apply(const engine::Node& root, std::string_view path, const std::string& key) {
  if (engine::Text* label = FindLabel(root, path)) label->text = Localization::GetText(key);
}

}  // namespace

void Localization::Init() {
  allStrings.clear();
  const auto text = engine::Engine::Get().GetResources().LoadText(STRINGS_RESOURCE);
  if (!text) engine::Log::Warn("{} not found", STRINGS_RESOURCE);
  const auto grid = CSVReader::SplitCsvGrid(text.value_or(""));
  for (size_t y = 0; y < grid.GetRowCount(); ++y) {
    const auto key = grid.Cell(0, y);
    if (!key || key->empty()) continue;
    allStrings.insert_or_assign(std::string(*key), CSVReader::CellText(grid, 1, y));
  }
  initCalled = true;
}

std::string Localization::GetText(const std::string& key) {
  const auto it = allStrings.find(key);
  if (it == allStrings.end()) return "";
  std::string text = it->second;
  ReplaceAll(text, LINE_BREAK_MARK, "\n");
  return text;
}

std::string Localization::GetText(const std::string& key, const std::vector<std::string>& arguments) {
  if (!allStrings.contains(key)) return "";
  std::string text = GetText(key);
  // Collected once before any is filled: a placeholder that occurs twice takes
  // the first argument in both places, and the argument meant for its second
  // place goes unused.
  std::vector<std::string> placeholders;
  for (const Run& run : FindRuns(text, '[', ']')) placeholders.push_back(text.substr(run.at, run.length));
  for (size_t i = 0; i < placeholders.size() && i < arguments.size(); ++i)
    ReplaceAll(text, placeholders[i], arguments[i]);
  return text;
}

std::string Localization::RemoveBetween(const std::string& s, char begin, char end) {
  std::string out;
  size_t kept = 0;
  for (const Run& run : FindRuns(s, begin, end)) {
    out.append(s, kept, run.at - kept);
    kept = run.at + run.length;
  }
  out.append(s, kept);
  return out;
}

void Localization::SetMysteryBoxLocalizationValues(const engine::Node& canvas) {
  Apply(canvas, "Bg/BackGround/MysteryBoxContainer/Rare/text", "ShopMystery_MysteryBoxRareText");
  Apply(canvas, "Bg/BackGround/MysteryBoxContainer/Epic/text", "ShopMystery_MysteryBoxEpicText");
  Apply(canvas, "Bg/BackGround/MysteryBoxContainer/Common/text", "ShopMystery_MysteryBoxCommonText");
  Apply(canvas, "Bg/Continue", "Tutorial_Garagepop_continue");
}

void Localization::SetPelcoraLocalizationValues(const engine::Node& canvas) {
  Apply(canvas, "PelcoraPopup/Heading", "Pelcora_Caption");
  engine::Log::Debug("{}{}", GetText("Pelcora_Text5"), LOG_SEPARATOR);
  Apply(canvas, "PelcoraPopup/AgreedDetails/Details (2)", "Pelcora_Text5");
  Apply(canvas, "PelcoraPopup/AgreedDetails/BackButton", "Pelcora_Continue");
  Apply(canvas, "PelcoraPopup/DisagreedDetails/Details (2)", "Pelcora_Text4");
  engine::Log::Debug("{}{}", GetText("Pelcora_Text4"), LOG_SEPARATOR);
  Apply(canvas, "PelcoraPopup/DealDetails/NotAgreedText", "Pelcora_Text4");
  Apply(canvas, "PelcoraPopup/DealDetails/Details (1)", "Pelcora_Text1");
  Apply(canvas, "PelcoraPopup/DealDetails/LearnMorebutton", "Pelcora_Text2");
  Apply(canvas, "PelcoraPopup/DealDetails/Details", "Pelcora_Text3");
  Apply(canvas, "PelcoraPopup/DealDetails/AgreedButton/AgreeText", "Pelcora_Yes");
  Apply(canvas, "PelcoraPopup/DealDetails/NoButton/DisagreeText", "Pelcora_No");
}

}  // namespace game
