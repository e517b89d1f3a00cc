/*
 * Holds the player's progress, settings and current tournament in memory and mirrors them in a
 * key-value store. Start loads the values, seeds most absent keys with their defaults and repairs
 * a tournament record that contradicts itself. After that the setters change the field, write its
 * key and flush, so memory and store stay in step. The helpers in the unnamed namespace reach the
 * store through one function, which falls back to a store in memory when none is registered.
 */
#include "game/progression/GameStateManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryStore.h"
#include "game/ExecutionOrder.h"
#include "game/progression/GameTuningValues.h"
#include "game/services/AnalyticsManager.h"

namespace game {

GameStateManager* GameStateManager::instance = nullptr;

namespace {

using StoreKeys::StateKey;
using StoreKeys::StateKeyArray;

engine::KeyValueStore* RegisteredStore() { return engine::Engine::Get().GetService<engine::KeyValueStore>(); }

// The one place that finds the store. Without one the game plays on with a store of its own that
// lasts until it closes, so every key still reads back what was written.
engine::KeyValueStore& Store() {
  // Static, so what was written stays readable from call to call, also by a manager created later
  // in the same run.
  static engine::MemoryStore session;
  // Looked up on each call and not remembered, so a store registered later is used from the next
  // access on.
  engine::KeyValueStore* store = RegisteredStore();
  return store ? *store : session;
}

template <typename T>
bool Has(const StateKey<T>& key) {
  return Store().HasKey(std::string(key.name));
}

int Read(const StateKey<int>& key) { return Store().GetInt(std::string(key.name), key.defaultValue); }

// Only a stored 1 counts as true.
bool Read(const StateKey<bool>& key) { return Store().GetInt(std::string(key.name), 0) == 1; }

std::string Read(const StateKey<std::string_view>& key) {
  return Store().GetString(std::string(key.name), std::string(key.defaultValue));
}

void Write(const std::string& key, int value) { Store().SetInt(key, value); }

void Write(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }

void Write(const std::string& key, const std::string& value) { Store().SetString(key, value); }

// A literal would otherwise be written as the bool true.
void Write(const std::string& key, const char* value) = delete;

// T belongs to the key and V to the value, so a string_view key can take a std::string. V picks
// the Write overload.
template <typename T, typename V>
void WriteAndFlush(const StateKey<T>& key, const V& value) {
  Write(std::string(key.name), value);
  Store().Flush();
}

// Entry FREE_ITEM is unlocked whatever is stored; absent keys are seeded unflushed.
std::vector<bool> FetchUnlockedStatuses(const StateKeyArray<bool>& keys) {
  std::vector<bool> statuses(keys.count, false);
  // Set before the loop, so a stored 0 cannot lock the free item and an absent key for it is
  // seeded with 1. The count is tested first because the list may be empty.
  if (keys.count > StoreKeys::FREE_ITEM) statuses[StoreKeys::FREE_ITEM] = true;
  for (int i = 0; i < keys.count; ++i) {
    const std::string key = keys.At(i);
    if (Store().HasKey(key)) {
      if (Store().GetInt(key, 0) == 1) statuses[i] = true;
    } else {
      // An element of vector<bool> is a proxy object, not a bool; the cast makes it plain that the
      // bool overload is meant, which stores 1 or 0.
      Write(key, static_cast<bool>(statuses[i]));
    }
  }
  return statuses;
}

// Runs over the statuses and not over keys.count, so callers size the list to the catalog first.
// One flush covers the whole list.
void WriteUnlockedStatuses(const StateKeyArray<bool>& keys, const std::vector<bool>& statuses) {
  for (int i = 0; i < static_cast<int>(statuses.size()); ++i)
    Write(keys.At(i), static_cast<bool>(statuses[i]));
  Store().Flush();
}

// All twelve tournament keys, unflushed.
void WriteTournament(const Tournament& record) {
  using namespace StoreKeys;
  // The flush is left to the caller: SetCurrentTournament flushes right after, and the loading
  // path does so at the end of FetchAllValues.
  Write(std::string(TOURNAMENT_NAME.name), record.GetName());
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i) Write(TOURNAMENT_AI_NAMES.At(i), record.GetNamesOfAI()[i]);
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i)
    Write(TOURNAMENT_AI_SKIN_INDICES.At(i), record.GetAISkinIndices()[i]);
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i)
    Write(TOURNAMENT_WIN_STATUSES.At(i), record.GetWinStatuses()[i]);
  Write(std::string(TOURNAMENT_NUM_WINS.name), record.GetNumberOfWins());
  Write(std::string(TOURNAMENT_STATUS.name), static_cast<int>(record.GetStatus()));
}

bool InRange(int index, int count) { return index >= 0 && index < count; }

// Where a tournament may stand once this many rounds have a result: the last of them finished, or the
// next one started and not over yet (a match cut short is played again).
constexpr TournamentStatus FINISHED_AFTER[] = {
    TournamentStatus::NotStarted, TournamentStatus::QuarterFinished, TournamentStatus::SemiFinished,
    TournamentStatus::FinalFinished};
// Indexed by the rounds played, 0 to 2. It has one entry fewer than FINISHED_AFTER because no
// match can start after the third result.
constexpr TournamentStatus STARTED_AFTER[] = {TournamentStatus::QuarterStarted, TournamentStatus::SemiStarted,
                                              TournamentStatus::FinalStarted};

// The number of rounds with a result, or -1 unless the results are won or lost rounds followed by
// unplayed ones, as the game writes them.
int RoundsPlayed(const Tournament::Ints& results) {
  int played = 0;
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i) {
    if (results[i] == Tournament::WON || results[i] == Tournament::LOST) {
      // The two numbers are equal only while no unplayed round has been passed. Won, lost,
      // unplayed gives 2; unplayed, won fails at i = 1, where played is still 0.
      if (played != i) return -1;
      ++played;
    } else if (results[i] != Tournament::NOT_PLAYED) {
      return -1;
    }
  }
  return played;
}

// Needs played from 0 to 3, so a caller must deal with the -1 of RoundsPlayed first. With one
// round played, QuarterFinished and SemiStarted fit.
bool StatusFitsRounds(int status, int played) {
  if (status == static_cast<int>(FINISHED_AFTER[played])) return true;
  // The bound is tested before the lookup because STARTED_AFTER has no entry for three rounds
  // played.
  return played < Tournament::NUM_ROUNDS && status == static_cast<int>(STARTED_AFTER[played]);
}

// A stored record the game could not have written would replay or skip rounds, count wins twice or
// meet an opponent with no character. What the round results can rebuild, they do; results that make
// no sense, or a tournament marked Ended, give way to `fresh`. Returns one line per repair: none for a
// record as the game writes it, which comes back untouched.
std::vector<std::string> RepairTournament(Tournament& t, int storedStatus, const Tournament& fresh) {
  const Tournament::Ints results = t.GetWinStatuses();
  const int played = RoundsPlayed(results);
  // Judged by storedStatus, since a number that is no valid status was not put into the record. A
  // negative count has to leave here, as the steps below use it as an index.
  if (storedStatus == static_cast<int>(TournamentStatus::Ended) || played < 0) {
    const std::string why =
        played < 0 ? fmt::format("round results {}, {}, {} cannot be", results[0], results[1], results[2])
                   : std::string("it has ended");
    t = fresh;
    return {why + "; a fresh tournament is drawn"};
  }
  std::vector<std::string> repairs;
  Tournament::Ints skins = t.GetAISkinIndices();
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i) {
    // Tests the bounds of the whole catalog, not the narrower range the round draws its opponent
    // from, so any existing character is kept.
    if (InRange(skins[i], GameStateManager::NUM_CHARACTERS)) continue;
    // The message is built before the entry is replaced, so it can name the old number.
    repairs.push_back(fmt::format("opponent skin {} of round {} is no character; it is now {}", skins[i],
                                  i + 1, fresh.GetAISkinIndex(i)));
    skins[i] = fresh.GetAISkinIndex(i);
  }
  t.SetAISkinIndices(skins);
  if (!StatusFitsRounds(storedStatus, played)) {
    // Takes the finished status, so the next round is still to be started: one round played with a
    // stored FinalStarted becomes QuarterFinished.
    t.SetStatus(FINISHED_AFTER[played]);
    repairs.push_back(fmt::format("status {} does not follow from {} rounds played; it is now {}",
                                  storedStatus, played, GetTournamentStatusName(t.GetStatus())));
  }
  // The round results are the authority here and the counter follows them: won, won, unplayed with
  // a stored count of 3 becomes 2.
  const int wins = static_cast<int>(std::ranges::count(results, Tournament::WON));
  if (t.GetNumberOfWins() != wins) {
    repairs.push_back(
        fmt::format("{} wins do not match the round results; it is now {}", t.GetNumberOfWins(), wins));
    t.SetNumberOfWins(wins);
  }
  return repairs;
}

}  // namespace

// HasKey, GetInt and SetInt work on the store directly and leave the fields of this class alone.
// Writing a key that also has a field here would leave that field at its old value until the next
// load.
bool GameStateManager::HasKey(const StoreKeys::IntKey& key) { return Store().HasKey(std::string(key.name)); }

// An absent key gives its default and stays absent; nothing is seeded.
int GameStateManager::GetInt(const StoreKeys::IntKey& key) {
  return Store().GetInt(std::string(key.name), key.defaultValue);
}

void GameStateManager::SetInt(const StoreKeys::IntKey& key, int value, Flush flush) {
  Store().SetInt(std::string(key.name), value);
  // Without Flush::Now the value is set but waits for a later flush, which lets several writes
  // share one.
  if (flush == Flush::Now) Store().Flush();
}

int GameStateManager::ExecutionOrder() const { return ExecutionOrders::GAME_STATE; }

// Makes the manager reachable before its values are loaded; the stored progress is in the fields
// only after Start.
void GameStateManager::Awake() { instance = this; }

void GameStateManager::Start() {
  instance = this;
  // The warning is given here and not in Store(), which runs on every access and would repeat it
  // each time.
  if (!RegisteredStore())
    engine::Log::Warn("No key-value store: progress is kept until the game closes, not saved");
  FetchAllValues();
}

void GameStateManager::OnDestroy() {
  // Leaves the pointer alone when another manager has already replaced this one.
  if (instance == this) instance = nullptr;
}

bool GameStateManager::GetCharacterUnlockedStatus(int index) const {
  // An index outside the catalog counts as locked. The range test must come first, and the lookup
  // relies on the list having numCharacters entries.
  return InRange(index, numCharacters) && characterUnlockedStatuses[index];
}

bool GameStateManager::GetHoopUnlockedStatus(int index) const {
  return InRange(index, numHoops) && hoopUnlockedStatuses[index];
}

void GameStateManager::SetPlayerName(const std::string& value) {
  playerName = value;
  WriteAndFlush(StoreKeys::PLAYER_NAME, playerName);
}

void GameStateManager::SetTrophiesWonBronze(int value) {
  trophiesWonBronze = value;
  WriteAndFlush(StoreKeys::TROPHIES_WON_BRONZE, value);
}

void GameStateManager::SetTrophiesWonSilver(int value) {
  trophiesWonSilver = value;
  WriteAndFlush(StoreKeys::TROPHIES_WON_SILVER, value);
}

void GameStateManager::SetTrophiesWonGold(int value) {
  trophiesWonGold = value;
  WriteAndFlush(StoreKeys::TROPHIES_WON_GOLD, value);
}

void GameStateManager::SetCurrentDiamonds(int value) {
  // Widened: a change from one end of the range to the other does not fit 32 bits.
  const int64_t change = static_cast<int64_t>(value) - currentDiamonds;
  currentDiamonds = value;
  WriteAndFlush(StoreKeys::CURRENT_DIAMONDS, value);
  // Raised last, so a listener that reads the balance finds the new one in the field and in the
  // store. Going from 100 to 70 sends -30 and 70; setting the same balance again writes it but
  // sends nothing.
  if (change != 0) diamondBalanceChanged.Invoke(change, value);
}

void GameStateManager::SetNumTournamentsPlayed(int value) {
  numTournamentsPlayed = value;
  WriteAndFlush(StoreKeys::NUM_TOURNAMENTS_PLAYED, value);
}

void GameStateManager::SetDiamond5xRateCurrentValue(int value) {
  diamond5xRateCurrentValue = value;
  WriteAndFlush(StoreKeys::DIAMOND_5X_RATE_CURRENT_VALUE, value);
}

void GameStateManager::SetSoundsEnabled(bool value) {
  soundsEnabled = value;
  WriteAndFlush(StoreKeys::SOUNDS_ENABLED, value);
}

void GameStateManager::SetMusicEnabled(bool value) {
  musicEnabled = value;
  WriteAndFlush(StoreKeys::MUSIC_ENABLED, value);
}

void GameStateManager::SetVibrationsEnabled(bool value) {
  vibrationsEnabled = value;
  WriteAndFlush(StoreKeys::VIBRATIONS_ENABLED, value);
}

void GameStateManager::SetReplaysEnabled(bool value) {
  replaysEnabled = value;
  WriteAndFlush(StoreKeys::REPLAYS_ENABLED, value);
}

void GameStateManager::SetReduceMotion(bool value) {
  reduceMotion = value;
  WriteAndFlush(StoreKeys::REDUCE_MOTION, value);
}

void GameStateManager::SetCurrentPlayerSkin(int value) {
  currentPlayerSkin = value;
  WriteAndFlush(StoreKeys::CURRENT_PLAYER_SKIN, value);
}

void GameStateManager::SetCurrentHoop(int value) {
  currentHoop = value;
  WriteAndFlush(StoreKeys::CURRENT_HOOP, value);
}

void GameStateManager::SetCharacterUnlockedStatuses(const std::vector<bool>& value) {
  // Sized to the catalog so that every key 0-15 is written and lookups stay in bounds.
  characterUnlockedStatuses = value;
  // A short list is filled up with locked entries and a long one is cut: 3 flags for 16 characters
  // become those 3 and 13 locked ones.
  characterUnlockedStatuses.resize(numCharacters, false);
  WriteUnlockedStatuses(StoreKeys::CHARACTER_UNLOCKED_STATUSES, characterUnlockedStatuses);
}

void GameStateManager::SetHoopUnlockedStatuses(const std::vector<bool>& value) {
  hoopUnlockedStatuses = value;
  hoopUnlockedStatuses.resize(numHoops, false);
  WriteUnlockedStatuses(StoreKeys::HOOP_UNLOCKED_STATUSES, hoopUnlockedStatuses);
}

void GameStateManager::SetCurrentTournament(const Tournament& record) {
  // Memory takes the record as it is given; the consistency repair runs only when a record is
  // loaded.
  currentTournament = record;
  WriteTournament(record);
  Store().Flush();
}

void GameStateManager::AddDiamonds(int value) {
  // Widened first: a balance near the 32-bit limit must not wrap round to the other sign.
  const int64_t sum = static_cast<int64_t>(currentDiamonds) + value;
  // A balance of 2147483600 plus 100 stops at 2147483647. A negative value subtracts, and zero is
  // no limit here.
  const int balance = static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  // Analytics is optional. The event carries the clamped balance and goes out before the balance
  // is set, also when the value is 0.
  if (AnalyticsManager::instance)
    AnalyticsManager::instance->LogCustomEvent("DiamondsChanged", {{"CurrentTotalDiamonds", balance}});
  SetCurrentDiamonds(balance);
}

void GameStateManager::IncrementDiamond5xRateCurrentValue() {
  // Unlike analytics above, the tuning values are required here: the instance must exist before
  // this is called.
  const int rate = GameTuningValues::instance->GetDiamond5xRate();
  int value = diamond5xRateCurrentValue + 1;
  // Counts from 1 up to rate and starts over: with a rate of 5, a value of 5 becomes 6 and wraps
  // to 1. The rate is subtracted once per call, so a stored 12 goes to 8 and then to 4.
  if (value >= rate + 1) value -= rate;
  SetDiamond5xRateCurrentValue(value);
}

void GameStateManager::UnlockCharacter(int index) {
  // An unknown index is ignored without touching the store.
  if (!InRange(index, numCharacters)) return;
  characterUnlockedStatuses[index] = true;
  // Writes just the key that changed, where SetCharacterUnlockedStatuses rewrites the whole list.
  Write(StoreKeys::CHARACTER_UNLOCKED_STATUSES.At(index), true);
  Store().Flush();
}

void GameStateManager::UnlockHoop(int index) {
  if (!InRange(index, numHoops)) return;
  hoopUnlockedStatuses[index] = true;
  Write(StoreKeys::HOOP_UNLOCKED_STATUSES.At(index), true);
  Store().Flush();
}

void GameStateManager::ResetTournament() {
  engine::Log::Debug("<color=yellow>ResetTournament</color>");
  // Draws new opponents and skins, replaces the record in memory and saves it with a flush.
  SetCurrentTournament(FillTournamentValuesWithDefault());
}

void GameStateManager::FetchAllValues() {
  FetchPlayerInfo();
  FetchSettingsValues();
  // Needs GameTuningValues::instance even when a complete tournament is stored, because the fresh
  // default is drawn before the stored one is read.
  FetchCurrentTournament();
  FetchCharacterUnlockStatuses();
  FetchHoopUnlockedStatuses();
  FetchOtherValues();
  // Covers the tournament and unlock seeds, which are written without flushing.
  Store().Flush();
}

void GameStateManager::FetchPlayerInfo() {
  // A stored name goes straight into the field; an absent one takes the setter, which also creates
  // the key and flushes.
  if (Has(StoreKeys::PLAYER_NAME))
    playerName = Read(StoreKeys::PLAYER_NAME);
  else
    SetPlayerName(std::string(StoreKeys::PLAYER_NAME.defaultValue));
  // A stored counter is loaded without a write. An absent one runs its setter, which for the
  // diamonds can also raise diamondBalanceChanged during loading.
  const auto fetchCounter = [this](const StateKey<int>& key, int& field,
                                   void (GameStateManager::*setter)(int)) {
    if (Has(key))
      field = Read(key);
    else
      (this->*setter)(key.defaultValue);
  };
  fetchCounter(StoreKeys::TROPHIES_WON_BRONZE, trophiesWonBronze, &GameStateManager::SetTrophiesWonBronze);
  fetchCounter(StoreKeys::TROPHIES_WON_SILVER, trophiesWonSilver, &GameStateManager::SetTrophiesWonSilver);
  fetchCounter(StoreKeys::TROPHIES_WON_GOLD, trophiesWonGold, &GameStateManager::SetTrophiesWonGold);
  fetchCounter(StoreKeys::CURRENT_DIAMONDS, currentDiamonds, &GameStateManager::SetCurrentDiamonds);
  fetchCounter(StoreKeys::NUM_TOURNAMENTS_PLAYED, numTournamentsPlayed,
               &GameStateManager::SetNumTournamentsPlayed);
}

void GameStateManager::FetchSettingsValues() {
  // The test with Has is what brings in the key's default: Read for a bool key falls back to 0 and
  // would turn an absent setting off even if its default is on.
  const auto fetchSetting = [this](const StateKey<bool>& key, bool& field,
                                   void (GameStateManager::*setter)(bool)) {
    if (Has(key))
      field = Read(key);
    else
      (this->*setter)(key.defaultValue);
  };
  fetchSetting(StoreKeys::SOUNDS_ENABLED, soundsEnabled, &GameStateManager::SetSoundsEnabled);
  fetchSetting(StoreKeys::MUSIC_ENABLED, musicEnabled, &GameStateManager::SetMusicEnabled);
  fetchSetting(StoreKeys::VIBRATIONS_ENABLED, vibrationsEnabled, &GameStateManager::SetVibrationsEnabled);
  // Written only once the player switches them: until then the default holds in memory.
  replaysEnabled = Has(StoreKeys::REPLAYS_ENABLED) ? Read(StoreKeys::REPLAYS_ENABLED)
                                                   : StoreKeys::REPLAYS_ENABLED.defaultValue;
  reduceMotion =
      Has(StoreKeys::REDUCE_MOTION) ? Read(StoreKeys::REDUCE_MOTION) : StoreKeys::REDUCE_MOTION.defaultValue;
}

void GameStateManager::FetchCurrentTournament() {
  using namespace StoreKeys;
  // A fresh default is drawn on every start-up; stored values replace its parts, absent keys get them.
  const Tournament fresh = FillTournamentValuesWithDefault();
  // A copy, so that fresh stays whole and RepairTournament can take replacement parts from the
  // same draw.
  Tournament t = fresh;
  auto& store = Store();

  if (Has(TOURNAMENT_NAME))
    t.SetName(Read(TOURNAMENT_NAME));
  else
    Write(std::string(TOURNAMENT_NAME.name), t.GetName());

  Tournament::Names names = t.GetNamesOfAI();
  // Each round is handled by itself: if only the second key is absent, the other two names come
  // from the store and the second from the draw, which is then written.
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i) {
    const std::string key = TOURNAMENT_AI_NAMES.At(i);
    if (store.HasKey(key))
      names[i] = store.GetString(key, names[i]);
    else
      Write(key, names[i]);
  }
  t.SetNamesOfAI(names);

  // The values come in by copy as the fallbacks and go back with the stored ones filled in. The
  // key count must not exceed the rounds an Ints array holds.
  const auto fetchInts = [&store](const StateKeyArray<int>& keys, Tournament::Ints values) {
    for (int i = 0; i < keys.count; ++i) {
      const std::string key = keys.At(i);
      if (store.HasKey(key))
        values[i] = store.GetInt(key, values[i]);
      else
        Write(key, values[i]);
    }
    return values;
  };
  t.SetAISkinIndices(fetchInts(TOURNAMENT_AI_SKIN_INDICES, t.GetAISkinIndices()));
  t.SetWinStatuses(fetchInts(TOURNAMENT_WIN_STATUSES, t.GetWinStatuses()));

  if (Has(TOURNAMENT_NUM_WINS))
    t.SetNumberOfWins(Read(TOURNAMENT_NUM_WINS));
  else
    Write(std::string(TOURNAMENT_NUM_WINS.name), t.GetNumberOfWins());

  // Kept as stored, whatever number it is, for the repair to judge.
  const int status = Has(TOURNAMENT_STATUS) ? store.GetInt(std::string(TOURNAMENT_STATUS.name), -1)
                                            : static_cast<int>(t.GetStatus());
  // A number outside the enum leaves the fresh status in the record, while the raw number goes on
  // to the repair and its message.
  if (IsValidTournamentStatus(status)) t.SetStatus(static_cast<TournamentStatus>(status));
  if (!Has(TOURNAMENT_STATUS)) Write(std::string(TOURNAMENT_STATUS.name), status);

  // Runs after the last part is read, because it checks the status and the win count against the
  // round results.
  const auto repairs = RepairTournament(t, status, fresh);
  for (const auto& repair : repairs) engine::Log::Warn("Stored tournament: {}", repair);
  // Stored as repaired, so that the next start-up reads a record the game could have written.
  if (!repairs.empty()) WriteTournament(t);
  // Assigned directly and not through SetCurrentTournament: the keys are already written, and
  // FetchAllValues flushes them.
  currentTournament = t;
}

void GameStateManager::FetchCharacterUnlockStatuses() {
  // Read with its default but not seeded, so the key stays absent until SetCurrentPlayerSkin
  // writes it.
  currentPlayerSkin = Read(StoreKeys::CURRENT_PLAYER_SKIN);
  characterUnlockedStatuses = FetchUnlockedStatuses(StoreKeys::CHARACTER_UNLOCKED_STATUSES);
}

void GameStateManager::FetchHoopUnlockedStatuses() {
  // Like the player skin, an absent hoop choice is not written back.
  currentHoop = Read(StoreKeys::CURRENT_HOOP);
  hoopUnlockedStatuses = FetchUnlockedStatuses(StoreKeys::HOOP_UNLOCKED_STATUSES);
}

void GameStateManager::FetchOtherValues() {
  if (Has(StoreKeys::DIAMOND_5X_RATE_CURRENT_VALUE))
    diamond5xRateCurrentValue = Read(StoreKeys::DIAMOND_5X_RATE_CURRENT_VALUE);
  else
    SetDiamond5xRateCurrentValue(StoreKeys::DIAMOND_5X_RATE_CURRENT_VALUE.defaultValue);
}

// Only builds the record. Storing it is up to the callers, which lets the loading code use it as a
// source of fallback values.
Tournament GameStateManager::FillTournamentValuesWithDefault() const {
  using namespace StoreKeys;
  auto& random = engine::Engine::Get().GetRandom();
  Tournament::Ints skins{};
  // Each round draws from its own range of skins. Range leaves out its upper bound, as GameData
  // relies on when it indexes with it, so the second number of a pair is one past the last skin.
  for (int i = 0; i < Tournament::NUM_ROUNDS; ++i)
    skins[i] = random.Range(AI_SKIN_RANGES[i][0], AI_SKIN_RANGES[i][1]);
  return Tournament(std::string(TOURNAMENT_NAME.defaultValue),
                    GameTuningValues::instance->GetThreeRandomAINames(), skins, Tournament::Ints{},
                    TOURNAMENT_NUM_WINS.defaultValue,
                    static_cast<TournamentStatus>(TOURNAMENT_STATUS.defaultValue));
}

}  // namespace game
