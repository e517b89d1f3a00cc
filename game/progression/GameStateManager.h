#pragma once
// Everything the player keeps between sessions: name, diamonds, trophies, settings, the chosen and
// unlocked characters and hoops, the current tournament and the five-fold counter. Holds an in-memory
// copy of its keys in the engine's KeyValueStore; every setter writes its key and flushes at once.
// The only component that touches the store: the keys other components own go through its HasKey,
// GetInt and SetInt (every key is listed in StoreKeys.h).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/progression/StoreKeys.h"
#include "game/progression/Tournament.h"

namespace game {

class GameStateManager : public engine::ComponentT<GameStateManager> {
 public:
  /// The live state; null before one is created and after it is destroyed.
  static GameStateManager* instance;

  static constexpr int NUM_CHARACTERS = StoreKeys::CHARACTER_UNLOCKED_STATUSES.count;
  static constexpr int NUM_HOOPS = StoreKeys::HOOP_UNLOCKED_STATUSES.count;

  /// When a write becomes durable: at once, or with the flush of a write that follows straight after.
  enum class Flush { Now, Later };

  // The keys other components own. With no store registered, every key (these and the state's own)
  // lives in memory for the rest of the run, after one warning.
  /// True if the key is stored.
  static bool HasKey(const StoreKeys::IntKey& key);
  /// The stored value, else the key's default.
  static int GetInt(const StoreKeys::IntKey& key);
  /// Writes the value; flushes unless `flush` is Flush::Later.
  static void SetInt(const StoreKeys::IntKey& key, int value, Flush flush = Flush::Now);

  int ExecutionOrder() const override;
  void Awake() override;
  /// Loads every stored value, seeding absent keys with their defaults (the tuning values must have
  /// started first: a fresh tournament draws its opponents from them).
  void Start() override;
  void OnDestroy() override;

  // Queries: the in-memory copy, no store access.
  const std::string& GetPlayerName() const { return playerName; }
  int GetTrophiesWonBronze() const { return trophiesWonBronze; }
  int GetTrophiesWonSilver() const { return trophiesWonSilver; }
  int GetTrophiesWonGold() const { return trophiesWonGold; }
  int GetCurrentDiamonds() const { return currentDiamonds; }
  int GetNumTournamentsPlayed() const { return numTournamentsPlayed; }
  /// Position of the five-fold counter, 1 to the tuning's rate.
  int GetDiamond5xRateCurrentValue() const { return diamond5xRateCurrentValue; }
  bool GetSoundsEnabled() const { return soundsEnabled; }
  bool GetMusicEnabled() const { return musicEnabled; }
  bool GetVibrationsEnabled() const { return vibrationsEnabled; }
  /// The deciding point of a match is replayed behind the end screen.
  bool GetReplaysEnabled() const { return replaysEnabled; }
  /// A point has no hit-stop or camera shake and the replay no slow motion or close-up.
  bool GetReduceMotion() const { return reduceMotion; }
  /// The chosen character (0-15) and hoop (0-11) as global catalog indices.
  int GetCurrentPlayerSkin() const { return currentPlayerSkin; }
  int GetCurrentHoop() const { return currentHoop; }
  /// The live unlock flags, one per catalog index.
  const std::vector<bool>& GetCharacterUnlockedStatuses() const { return characterUnlockedStatuses; }
  const std::vector<bool>& GetHoopUnlockedStatuses() const { return hoopUnlockedStatuses; }
  /// The flag, or false outside the catalog.
  bool GetCharacterUnlockedStatus(int index) const;
  bool GetHoopUnlockedStatus(int index) const;
  int GetNumCharacters() const { return numCharacters; }
  int GetNumHoops() const { return numHoops; }
  /// The live tournament record: change it, then store it with SetCurrentTournament.
  Tournament& GetCurrentTournament() { return currentTournament; }
  const Tournament& GetCurrentTournament() const { return currentTournament; }

  // Write-through setters: field, key, flush.
  void SetPlayerName(const std::string& value);
  void SetTrophiesWonBronze(int value);
  void SetTrophiesWonSilver(int value);
  void SetTrophiesWonGold(int value);
  void SetCurrentDiamonds(int value);
  void SetNumTournamentsPlayed(int value);
  void SetDiamond5xRateCurrentValue(int value);
  void SetSoundsEnabled(bool value);
  void SetMusicEnabled(bool value);
  void SetVibrationsEnabled(bool value);
  void SetReplaysEnabled(bool value);
  void SetReduceMotion(bool value);
  void SetCurrentPlayerSkin(int value);
  void SetCurrentHoop(int value);
  /// Takes the first NUM_CHARACTERS flags (missing ones count as locked) and writes every key.
  void SetCharacterUnlockedStatuses(const std::vector<bool>& value);
  void SetHoopUnlockedStatuses(const std::vector<bool>& value);
  /// Makes `record` the current tournament and writes all twelve tournament keys.
  void SetCurrentTournament(const Tournament& record);

  /// Adds `value` (negative to spend; callers check the balance first), reports "DiamondsChanged" and
  /// stores the balance. The balance stops at the 32-bit limits instead of wrapping round.
  void AddDiamonds(int value);
  /// After every change of the stored balance, once it is durable: (change, new balance).
  engine::Sink<int64_t, int> DiamondBalanceChanged() { return diamondBalanceChanged; }
  /// Advances the five-fold counter: 1, 2, ..., rate, 1, ...
  void IncrementDiamond5xRateCurrentValue();
  /// Unlocks one item and stores its flag; an index outside the catalog does nothing.
  void UnlockCharacter(int index);
  void UnlockHoop(int index);
  /// Replaces the current tournament by a fresh one (new opponents, no results) and stores it.
  void ResetTournament();

 private:
  void FetchAllValues();
  void FetchPlayerInfo();
  void FetchSettingsValues();
  void FetchCurrentTournament();
  void FetchCharacterUnlockStatuses();
  void FetchHoopUnlockedStatuses();
  void FetchOtherValues();
  Tournament FillTournamentValuesWithDefault() const;

  std::string playerName;
  int trophiesWonBronze = 0;
  int trophiesWonSilver = 0;
  int trophiesWonGold = 0;
  int currentDiamonds = 0;
  int numTournamentsPlayed = 0;
  bool soundsEnabled = true;
  bool musicEnabled = true;
  bool vibrationsEnabled = true;
  bool replaysEnabled = StoreKeys::REPLAYS_ENABLED.defaultValue;
  bool reduceMotion = StoreKeys::REDUCE_MOTION.defaultValue;
  Tournament currentTournament;
  int currentPlayerSkin = 0;
  int currentHoop = 0;
  std::vector<bool> characterUnlockedStatuses;
  std::vector<bool> hoopUnlockedStatuses;
  int numCharacters = NUM_CHARACTERS;
  int numHoops = NUM_HOOPS;
  int diamond5xRateCurrentValue = 1;
  engine::Event<int64_t, int> diamondBalanceChanged;
};

}  // namespace game
