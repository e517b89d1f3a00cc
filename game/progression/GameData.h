#pragma once
// The item catalog: the 16 character models and 12 hoop models by rarity, the placeholder icons, and
// the unlock prices by global index (common, then rare, then legendary).

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Node;
class Texture;
}  // namespace engine

namespace game {

class GameData : public engine::ComponentT<GameData> {
 public:
  /// The live catalog; set when it is created, cleared when it is destroyed.
  static GameData* instance;

  // Scene values: inactive template trees that live as long as the catalog's scene.
  std::vector<engine::Node*> charactersCommon;
  std::vector<engine::Node*> charactersRare;
  std::vector<engine::Node*> charactersLegendary;
  std::vector<engine::Node*> hoopsCommon;
  std::vector<engine::Node*> hoopsRare;
  std::vector<engine::Node*> hoopsLegendary;
  std::shared_ptr<engine::Texture> emptyCharacterIcon;
  std::shared_ptr<engine::Texture> emptyHoopIcon;

  int ExecutionOrder() const override;
  void Awake() override;
  /// Shares the tuning values' price tables.
  void Start() override;
  void OnDestroy() override;

  /// The model for a global index; null outside 0..total-1.
  engine::Node* GetCharacter(int index) const;
  engine::Node* GetHoop(int index) const;
  /// A random group (equal chance), then a random model of it; null if that group is empty.
  engine::Node* GetRandomCharacter() const;
  /// The price at that index, or -1 outside the table.
  int GetCharacterPriceByIndex(int index) const;
  int GetHoopPriceByIndex(int index) const;
  /// The tuning values' tables (empty until the catalog has started).
  const std::vector<int>& GetCharacterPrices() const;
  const std::vector<int>& GetHoopPrices() const;
  int GetCommonCharactersLength() const { return static_cast<int>(charactersCommon.size()); }
  int GetRareCharactersLength() const { return static_cast<int>(charactersRare.size()); }
  int GetLegendaryCharactersLength() const { return static_cast<int>(charactersLegendary.size()); }
  int GetCommonHoopsLength() const { return static_cast<int>(hoopsCommon.size()); }
  int GetRareHoopsLength() const { return static_cast<int>(hoopsRare.size()); }
  int GetLegendaryHoopsLength() const { return static_cast<int>(hoopsLegendary.size()); }
  const std::shared_ptr<engine::Texture>& GetEmptyCharacterIcon() const { return emptyCharacterIcon; }
  const std::shared_ptr<engine::Texture>& GetEmptyHoopIcon() const { return emptyHoopIcon; }

 private:
  const std::vector<int>* characterPrices = nullptr;
  const std::vector<int>* hoopPrices = nullptr;
};

}  // namespace game
