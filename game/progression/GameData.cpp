/*
 * Answers lookups of models and prices by global index through the static instance. Awake
 * publishes the catalog and Start connects it to the price tables of GameTuningValues, so prices
 * can be read only after Start. Models come from the catalog's own group lists.
 */
#include "game/progression/GameData.h"

#include "engine/core/Engine.h"
#include "game/ExecutionOrder.h"
#include "game/progression/GameTuningValues.h"

namespace game {

GameData* GameData::instance = nullptr;

namespace {

const std::vector<int> NO_PRICES;

// One global index over the three groups, in the order common, rare, legendary.
engine::Node* ByGlobalIndex(int index, const std::vector<engine::Node*>& common,
                            const std::vector<engine::Node*>& rare,
                            const std::vector<engine::Node*>& legendary) {
  if (index < 0) return nullptr;
  for (const auto* group : {&common, &rare, &legendary}) {
    // With groups of 3, 2 and 1, index 4 passes the common group, becomes 1 and picks the second
    // rare model.
    if (index < static_cast<int>(group->size())) return (*group)[index];
    index -= static_cast<int>(group->size());
  }
  return nullptr;
}

int PriceAt(const std::vector<int>* prices, int index) {
  if (!prices || index < 0 || index >= static_cast<int>(prices->size())) return -1;
  return (*prices)[index];
}

}  // namespace

int GameData::ExecutionOrder() const { return ExecutionOrders::CATALOG; }

void GameData::Awake() { instance = this; }

void GameData::OnDestroy() {
  // A catalog that awoke later may have taken over the pointer; destroying the older one must not
  // clear it.
  if (instance == this) instance = nullptr;
}

void GameData::Start() {
  // Shared, not copied: the tuning values own the tables.
  if (GameTuningValues::instance) {
    // The pointer is usable only as long as that GameTuningValues object lives. Without one it
    // stays null and each price reads as -1.
    characterPrices = &GameTuningValues::instance->GetCharacterPrices();
    hoopPrices = &GameTuningValues::instance->GetHoopPrices();
  }
}

engine::Node* GameData::GetCharacter(int index) const {
  return ByGlobalIndex(index, charactersCommon, charactersRare, charactersLegendary);
}

engine::Node* GameData::GetHoop(int index) const {
  return ByGlobalIndex(index, hoopsCommon, hoopsRare, hoopsLegendary);
}

engine::Node* GameData::GetRandomCharacter() const {
  auto& random = engine::Engine::Get().GetRandom();
  const std::vector<engine::Node*>* groups[] = {&charactersCommon, &charactersRare, &charactersLegendary};
  // The groups are equally likely, not the models: with 8 common models and 1 legendary, each
  // common one has a chance of 1/24 and the legendary 1/3.
  const auto& group = *groups[random.Range(0, 3)];
  if (group.empty()) return nullptr;
  return group[random.Range(0, static_cast<int>(group.size()))];
}

int GameData::GetCharacterPriceByIndex(int index) const { return PriceAt(characterPrices, index); }

int GameData::GetHoopPriceByIndex(int index) const { return PriceAt(hoopPrices, index); }

const std::vector<int>& GameData::GetCharacterPrices() const {
  return characterPrices ? *characterPrices : NO_PRICES;
}

const std::vector<int>& GameData::GetHoopPrices() const { return hoopPrices ? *hoopPrices : NO_PRICES; }

}  // namespace game
