#include "game/progression/GameTuningValues.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ExecutionOrder.h"
#include "game/progression/CSVReader.h"

namespace game {

GameTuningValues* GameTuningValues::instance = nullptr;

namespace {

constexpr const char* AI_NAMES_RESOURCE = "CSVs/AINames";

}  // namespace

int GameTuningValues::ExecutionOrder() const { return ExecutionOrders::TUNING_VALUES; }

void GameTuningValues::Awake() { instance = this; }

void GameTuningValues::Start() {
  instance = this;
  allAINames.clear();
  const auto text = engine::Engine::Get().GetResources().LoadText(AI_NAMES_RESOURCE);
  if (!text) engine::Log::Warn("{} not found", AI_NAMES_RESOURCE);
  // Only the first column holds names; empty lines (a trailing line feed) add none.
  const auto grid = CSVReader::SplitCsvGrid(text.value_or(""));
  for (size_t y = 0; y < grid.GetRowCount(); ++y) {
    if (const auto cell = grid.Cell(0, y); cell && !cell->empty()) allAINames.emplace_back(*cell);
  }
  if (allAINames.size() < Tournament::NUM_ROUNDS)
    engine::Log::Warn("{} holds {} names, fewer than the {} opponents of a tournament", AI_NAMES_RESOURCE,
                      allAINames.size(), Tournament::NUM_ROUNDS);
}

void GameTuningValues::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int GameTuningValues::GetTrophyDiamonds(int trophyNumber) const {
  // The engine's integer ranges exclude the top; the trophy ranges include it.
  auto& random = engine::Engine::Get().GetRandom();
  switch (trophyNumber) {
    case 1: return random.Range(bronzeLow, bronzeHigh + 1);
    case 2: return random.Range(silverLow, silverHigh + 1);
    case 3: return random.Range(goldLow, goldHigh + 1);
    default: return 0;
  }
}

Tournament::Names GameTuningValues::GetThreeRandomAINames() const {
  Tournament::Names names{};
  if (allAINames.empty()) return names;
  auto& random = engine::Engine::Get().GetRandom();
  std::vector<std::string> working;
  for (auto& name : names) {
    // A list shorter than a tournament is drawn from again rather than run past
    // its end.
    if (working.empty()) working = allAINames;
    const int position = random.Range(0, static_cast<int>(working.size()));
    name = working[position];
    working.erase(working.begin() + position);
  }
  return names;
}

}  // namespace game
