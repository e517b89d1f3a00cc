#include "game/progression/GameStateManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ExecutionOrder.h"
#include "game/progression/GameTuningValues.h"
#include "game/services/AnalyticsManager.h"

namespace game {

GameStateManager* GameStateManager::instance = nullptr;

namespace {

constexpr const char* PLAYER_NAME_KEY = "playerName";
constexpr const char* TROPHIES_WON_BRONZE_KEY = "trophiesWonBronze";
constexpr const char* TROPHIES_WON_SILVER_KEY = "trophiesWonSilver";
constexpr const char* TROPHIES_WON_GOLD_KEY = "trophiesWonGold";
constexpr const char* CURRENT_DIAMONDS_KEY = "currentDiamonds";
constexpr const char* NUM_TOURNAMENTS_PLAYED_KEY = "numTournamentsPlayed";
constexpr const char* SOUNDS_ENABLED_KEY = "soundsEnabled";
constexpr const char* MUSIC_ENABLED_KEY = "musicEnabled";
constexpr const char* VIBRATIONS_ENABLED_KEY = "vibrationsEnabled";
constexpr const char* CURRENT_PLAYER_SKIN_KEY = "currentPlayerSkin";
constexpr const char* CURRENT_HOOP_KEY = "currentHoop";
constexpr const char* CHARACTER_UNLOCKED_PREFIX = "characterUnlockedStatuses_";
constexpr const char* HOOP_UNLOCKED_PREFIX = "hoopUnlockedStatuses_";
constexpr const char* TOURNAMENT_NAME_KEY = "currentTournamentName";
constexpr const char* TOURNAMENT_AI_NAMES_PREFIX = "currentTournamentAINames_";
constexpr const char* TOURNAMENT_AI_SKIN_INDICES_PREFIX = "currentTournamentAISkinIndices_";
constexpr const char* TOURNAMENT_WIN_STATUSES_PREFIX = "currentTournamentWinStatuses_";
constexpr const char* TOURNAMENT_NUM_WINS_KEY = "currentTournamentNumWins";
constexpr const char* TOURNAMENT_STATUS_KEY = "currentTournamentStatus";
constexpr const char* DIAMOND_5X_RATE_CURRENT_VALUE_KEY = "diamond5xRateCurrentValue";

constexpr const char* DEFAULT_PLAYER_NAME = "Me";
constexpr const char* DEFAULT_TOURNAMENT_NAME = "TOURNAMENT";

// Opponent skins of a fresh tournament: a common, a rare and a legendary character (top excluded).
constexpr int AI_SKIN_RANGES[Tournament::NUM_ROUNDS][2] = {{0, 6}, {6, 12}, {12, 16}};

engine::KeyValueStore& Store() { return *engine::Engine::Get().GetService<engine::KeyValueStore>(); }

std::string IndexedKey(const char* prefix, int index) { return prefix + std::to_string(index); }

// Only a stored 1 counts as true.
bool ReadBool(const char* key) { return Store().GetInt(key, 0) == 1; }

void WriteBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }

// Entry 0 (the free starting item) is unlocked whatever is stored; absent keys are seeded unflushed.
std::vector<bool> FetchUnlockedStatuses(const char* prefix, int count) {
  std::vector<bool> statuses(count, false);
  if (count > 0) statuses[0] = true;
  for (int i = 0; i < count; ++i) {
    const std::string key = IndexedKey(prefix, i);
    if (Store().HasKey(key)) {
      if (Store().GetInt(key, 0) == 1) statuses[i] = true;
    } else {
      WriteBool(key, statuses[i]);
    }
  }
  return statuses;
}

void WriteUnlockedStatuses(const char* prefix, const std::vector<bool>& statuses) {
  for (int i = 0; i < static_cast<int>(statuses.size()); ++i) WriteBool(IndexedKey(prefix, i), statuses[i]);
  Store().Flush();
}

bool InRange(int index, int count) { return index >= 0 && index < count; }

}  // namespace

int GameStateManager::ExecutionOrder() const { return ExecutionOrders::GAME_STATE; }

void GameStateManager::Awake() { instance = this; }

void GameStateManager::Start() {
  instance = this;
  FetchAllValues();
}

void GameStateManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool GameStateManager::GetCharacterUnlockedStatus(int index) const {
  return InRange(index, numCharacters) && characterUnlockedStatuses[index];
}

bool GameStateManager::GetHoopUnlockedStatus(int index) const {
  return InRange(index, numHoops) && hoopUnlockedStatuses[index];
}

void GameStateManager::SetPlayerName(const std::string& value) {
  playerName = value;
  Store().SetString(PLAYER_NAME_KEY, playerName);
  Store().Flush();
}

void GameStateManager::SetTrophiesWonBronze(int value) {
  trophiesWonBronze = value;
  Store().SetInt(TROPHIES_WON_BRONZE_KEY, value);
  Store().Flush();
}

void GameStateManager::SetTrophiesWonSilver(int value) {
  trophiesWonSilver = value;
  Store().SetInt(TROPHIES_WON_SILVER_KEY, value);
  Store().Flush();
}

void GameStateManager::SetTrophiesWonGold(int value) {
  trophiesWonGold = value;
  Store().SetInt(TROPHIES_WON_GOLD_KEY, value);
  Store().Flush();
}

void GameStateManager::SetCurrentDiamonds(int value) {
  currentDiamonds = value;
  Store().SetInt(CURRENT_DIAMONDS_KEY, value);
  Store().Flush();
}

void GameStateManager::SetNumTournamentsPlayed(int value) {
  numTournamentsPlayed = value;
  Store().SetInt(NUM_TOURNAMENTS_PLAYED_KEY, value);
  Store().Flush();
}

void GameStateManager::SetDiamond5xRateCurrentValue(int value) {
  diamond5xRateCurrentValue = value;
  Store().SetInt(DIAMOND_5X_RATE_CURRENT_VALUE_KEY, value);
  Store().Flush();
}

void GameStateManager::SetSoundsEnabled(bool value) {
  soundsEnabled = value;
  WriteBool(SOUNDS_ENABLED_KEY, value);
  Store().Flush();
}

void GameStateManager::SetMusicEnabled(bool value) {
  musicEnabled = value;
  WriteBool(MUSIC_ENABLED_KEY, value);
  Store().Flush();
}

void GameStateManager::SetVibrationsEnabled(bool value) {
  vibrationsEnabled = value;
  WriteBool(VIBRATIONS_ENABLED_KEY, value);
  Store().Flush();
}

void GameStateManager::SetCurrentPlayerSkin(int value) {
  currentPlayerSkin = value;
  Store().SetInt(CURRENT_PLAYER_SKIN_KEY, value);
  Store().Flush();
}

void GameStateManager::SetCurrentHoop(int value) {
  currentHoop = value;
  Store().SetInt(CURRENT_HOOP_KEY, value);
  Store().Flush();
}

void GameStateManager::SetCharacterUnlockedStatuses(const std::vector<bool>& value) {
  // Sized to the catalog so that every key 0-15 is written and lookups stay in bounds.
  characterUnlockedStatuses = value;
  characterUnlockedStatuses.resize(numCharacters, false);
  WriteUnlockedStatuses(CHARACTER_UNLOCKED_PREFIX, characterUnlockedStatuses);
}

void GameStateManager::SetHoopUnlockedStatuses(const std::vector<bool>& value) {
  hoopUnlockedStatuses = value;
  hoopUnlockedStatuses.resize(numHoops, false);
  WriteUnlockedStatuses(HOOP_UNLOCKED_PREFIX, hoopUnlockedStatuses);
}

void GameStateManager::SetCurrentTournament(const Tournament& record) {
  currentTournament = record;
  auto& store = Store();
  store.SetString(TOURNAMENT_NAME_KEY, record.GetName());
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i)
    store.SetString(IndexedKey(TOURNAMENT_AI_NAMES_PREFIX, i), record.GetNamesOfAI()[i]);
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i)
    store.SetInt(IndexedKey(TOURNAMENT_AI_SKIN_INDICES_PREFIX, i), record.GetAISkinIndices()[i]);
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i)
    store.SetInt(IndexedKey(TOURNAMENT_WIN_STATUSES_PREFIX, i), record.GetWinStatuses()[i]);
  store.SetInt(TOURNAMENT_NUM_WINS_KEY, record.GetNumberOfWins());
  store.SetInt(TOURNAMENT_STATUS_KEY, static_cast<int>(record.GetStatus()));
  store.Flush();
}

void GameStateManager::AddDiamonds(int value) {
  // Widened first: a balance near the 32-bit limit must not wrap round to the other sign.
  const int64_t sum = static_cast<int64_t>(currentDiamonds) + value;
  const int balance = static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  if (AnalyticsManager::instance)
    AnalyticsManager::instance->LogCustomEvent("DiamondsChanged", {{"CurrentTotalDiamonds", balance}});
  SetCurrentDiamonds(balance);
}

void GameStateManager::IncrementDiamond5xRateCurrentValue() {
  const int rate = GameTuningValues::instance->GetDiamond5xRate();
  int value = diamond5xRateCurrentValue + 1;
  if (value >= rate + 1) value -= rate;
  SetDiamond5xRateCurrentValue(value);
}

void GameStateManager::UnlockCharacter(int index) {
  if (!InRange(index, numCharacters)) return;
  characterUnlockedStatuses[index] = true;
  WriteBool(IndexedKey(CHARACTER_UNLOCKED_PREFIX, index), true);
  Store().Flush();
}

void GameStateManager::UnlockHoop(int index) {
  if (!InRange(index, numHoops)) return;
  hoopUnlockedStatuses[index] = true;
  WriteBool(IndexedKey(HOOP_UNLOCKED_PREFIX, index), true);
  Store().Flush();
}

void GameStateManager::ResetTournament() {
  engine::Log::Debug("<color=yellow>ResetTournament</color>");
  SetCurrentTournament(FillTournamentValuesWithDefault());
}

void GameStateManager::FetchAllValues() {
  FetchPlayerInfo();
  FetchSettingsValues();
  FetchCurrentTournament();
  FetchCharacterUnlockStatuses();
  FetchHoopUnlockedStatuses();
  FetchOtherValues();
  // Covers the tournament and unlock seeds, which are written without flushing.
  Store().Flush();
}

void GameStateManager::FetchPlayerInfo() {
  auto& store = Store();
  if (store.HasKey(PLAYER_NAME_KEY))
    playerName = store.GetString(PLAYER_NAME_KEY, DEFAULT_PLAYER_NAME);
  else
    SetPlayerName(DEFAULT_PLAYER_NAME);
  const auto fetchCounter = [this, &store](const char* key, int& field,
                                           void (GameStateManager::*setter)(int)) {
    if (store.HasKey(key))
      field = store.GetInt(key, 0);
    else
      (this->*setter)(0);
  };
  fetchCounter(TROPHIES_WON_BRONZE_KEY, trophiesWonBronze, &GameStateManager::SetTrophiesWonBronze);
  fetchCounter(TROPHIES_WON_SILVER_KEY, trophiesWonSilver, &GameStateManager::SetTrophiesWonSilver);
  fetchCounter(TROPHIES_WON_GOLD_KEY, trophiesWonGold, &GameStateManager::SetTrophiesWonGold);
  fetchCounter(CURRENT_DIAMONDS_KEY, currentDiamonds, &GameStateManager::SetCurrentDiamonds);
  fetchCounter(NUM_TOURNAMENTS_PLAYED_KEY, numTournamentsPlayed, &GameStateManager::SetNumTournamentsPlayed);
}

void GameStateManager::FetchSettingsValues() {
  const auto fetchSetting = [this](const char* key, bool& field, void (GameStateManager::*setter)(bool)) {
    if (Store().HasKey(key))
      field = ReadBool(key);
    else
      (this->*setter)(true);
  };
  fetchSetting(SOUNDS_ENABLED_KEY, soundsEnabled, &GameStateManager::SetSoundsEnabled);
  fetchSetting(MUSIC_ENABLED_KEY, musicEnabled, &GameStateManager::SetMusicEnabled);
  fetchSetting(VIBRATIONS_ENABLED_KEY, vibrationsEnabled, &GameStateManager::SetVibrationsEnabled);
}

void GameStateManager::FetchCurrentTournament() {
  // A fresh default is drawn on every start-up; stored values replace its parts, absent keys get them.
  currentTournament = FillTournamentValuesWithDefault();
  Tournament& t = currentTournament;
  auto& store = Store();

  if (store.HasKey(TOURNAMENT_NAME_KEY))
    t.SetName(store.GetString(TOURNAMENT_NAME_KEY, t.GetName()));
  else
    store.SetString(TOURNAMENT_NAME_KEY, t.GetName());

  Tournament::Names names = t.GetNamesOfAI();
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i) {
    const std::string key = IndexedKey(TOURNAMENT_AI_NAMES_PREFIX, i);
    if (store.HasKey(key))
      names[i] = store.GetString(key, names[i]);
    else
      store.SetString(key, names[i]);
  }
  t.SetNamesOfAI(names);

  const auto fetchInts = [&store](const char* prefix, Tournament::Ints values) {
    for (int i = 0; i < Tournament::NUM_ROUNDS; ++i) {
      const std::string key = IndexedKey(prefix, i);
      if (store.HasKey(key))
        values[i] = store.GetInt(key, values[i]);
      else
        store.SetInt(key, values[i]);
    }
    return values;
  };
  t.SetAISkinIndices(fetchInts(TOURNAMENT_AI_SKIN_INDICES_PREFIX, t.GetAISkinIndices()));
  t.SetWinStatuses(fetchInts(TOURNAMENT_WIN_STATUSES_PREFIX, t.GetWinStatuses()));

  if (store.HasKey(TOURNAMENT_NUM_WINS_KEY))
    t.SetNumberOfWins(store.GetInt(TOURNAMENT_NUM_WINS_KEY, t.GetNumberOfWins()));
  else
    store.SetInt(TOURNAMENT_NUM_WINS_KEY, t.GetNumberOfWins());

  // A stored number that is no status is replaced by the default, so the record always holds one.
  const int status = store.GetInt(TOURNAMENT_STATUS_KEY, -1);
  if (IsValidTournamentStatus(status)) {
    t.SetStatus(static_cast<TournamentStatus>(status));
  } else {
    if (store.HasKey(TOURNAMENT_STATUS_KEY))
      engine::Log::Warn("Stored tournament status {} is not a status; the tournament is not started", status);
    store.SetInt(TOURNAMENT_STATUS_KEY, static_cast<int>(t.GetStatus()));
  }
}

void GameStateManager::FetchCharacterUnlockStatuses() {
  currentPlayerSkin = Store().GetInt(CURRENT_PLAYER_SKIN_KEY, 0);
  characterUnlockedStatuses = FetchUnlockedStatuses(CHARACTER_UNLOCKED_PREFIX, numCharacters);
}

void GameStateManager::FetchHoopUnlockedStatuses() {
  currentHoop = Store().GetInt(CURRENT_HOOP_KEY, 0);
  hoopUnlockedStatuses = FetchUnlockedStatuses(HOOP_UNLOCKED_PREFIX, numHoops);
}

void GameStateManager::FetchOtherValues() {
  if (Store().HasKey(DIAMOND_5X_RATE_CURRENT_VALUE_KEY))
    diamond5xRateCurrentValue = Store().GetInt(DIAMOND_5X_RATE_CURRENT_VALUE_KEY, 1);
  else
    SetDiamond5xRateCurrentValue(1);
}

Tournament GameStateManager::FillTournamentValuesWithDefault() const {
  auto& random = engine::Engine::Get().GetRandom();
  Tournament::Ints skins{};
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i)
    skins[i] = random.Range(AI_SKIN_RANGES[i][0], AI_SKIN_RANGES[i][1]);
  return Tournament(DEFAULT_TOURNAMENT_NAME, GameTuningValues::instance->GetThreeRandomAINames(), skins,
                    Tournament::Ints{}, 0, TournamentStatus::NotStarted);
}

}  // namespace game
