/*
 * Checks that the player's progress survives in the key-value store and that memory and store
 * agree after loading, changing and resetting it. Most tests seed the store, boot the world so
 * that the state loads, act on the state, and then read the raw keys back. Seeding has to come
 * before the boot, because loading happens there. Flush counts are compared as differences around
 * an action, since the boot flushes as well. The list of opponent names is a resource that must
 * also be in place before the boot, as a fresh tournament draws from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/progression/ProgressionWorld.h"

namespace game::testing {
namespace {

// More names than the three a tournament needs, so the draw has a real choice to make.
const std::vector<std::string> AI_NAMES{"Ace", "Blaze", "Comet", "Dash", "Echo"};

std::string Key(const std::string& prefix, int index) { return prefix + std::to_string(index); }

// Every key the player state owns, as a first start must leave them.
std::set<std::string> OwnedKeys() {
  // These 13 keys, 16 characters, 12 hoops and 3 times 3 tournament entries make 50. The chosen
  // skin and hoop, replays and reduced motion are left out on purpose: they have defaults, but a
  // first start does not write them.
  std::set<std::string> keys{"playerName",
                             "trophiesWonBronze",
                             "trophiesWonSilver",
                             "trophiesWonGold",
                             "currentDiamonds",
                             "numTournamentsPlayed",
                             "soundsEnabled",
                             "musicEnabled",
                             "vibrationsEnabled",
                             "currentTournamentName",
                             "currentTournamentNumWins",
                             "currentTournamentStatus",
                             "diamond5xRateCurrentValue"};
  for (int i = 0; i < 16; ++i) keys.insert(Key("characterUnlockedStatuses_", i));
  for (int i = 0; i < 12; ++i) keys.insert(Key("hoopUnlockedStatuses_", i));
  for (int i = 0; i < 3; ++i) {
    keys.insert(Key("currentTournamentAINames_", i));
    keys.insert(Key("currentTournamentAISkinIndices_", i));
    keys.insert(Key("currentTournamentWinStatuses_", i));
  }
  return keys;
}

std::set<std::string> StoredKeys(const engine::KeyValueStore& store) {
  std::set<std::string> keys;
  for (const auto& [key, value] : store.AllEntries()) keys.insert(key);
  return keys;
}

bool IsAIName(const std::string& name) { return std::ranges::find(AI_NAMES, name) != AI_NAMES.end(); }

// A fresh tournament: three distinct opponents of the list, one skin per
// rarity, nothing played.
void ExpectFreshTournament(const Tournament& t) {
  EXPECT_EQ(t.GetName(), "TOURNAMENT");
  const auto& names = t.GetNamesOfAI();
  EXPECT_TRUE(IsAIName(names[0]) && IsAIName(names[1]) && IsAIName(names[2]));
  // A set drops duplicates, so a size of 3 means that no opponent was drawn twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
  // The three rounds split the 16 characters by rarity: 0 to 5, 6 to 11 and 12 to 15.
  EXPECT_GE(t.GetAISkinIndex(0), 0);
  EXPECT_LE(t.GetAISkinIndex(0), 5);
  EXPECT_GE(t.GetAISkinIndex(1), 6);
  EXPECT_LE(t.GetAISkinIndex(1), 11);
  EXPECT_GE(t.GetAISkinIndex(2), 12);
  EXPECT_LE(t.GetAISkinIndex(2), 15);
  EXPECT_EQ(t.GetWinStatuses(), (Tournament::Ints{0, 0, 0}));
  EXPECT_EQ(t.GetNumberOfWins(), 0);
  EXPECT_EQ(t.GetStatus(), TournamentStatus::NotStarted);
}

// The tournament keys as stored, read back into a record.
Tournament StoredTournament(const engine::KeyValueStore& s) {
  // The fallbacks "?" and -99 match no expected value, so a key that was never written shows up as
  // a difference instead of passing for a plausible 0.
  Tournament::Names names;
  Tournament::Ints skins{}, results{};
  for (int i = 0; i < 3; ++i) {
    names[i] = s.GetString(Key("currentTournamentAINames_", i), "?");
    skins[i] = s.GetInt(Key("currentTournamentAISkinIndices_", i), -99);
    results[i] = s.GetInt(Key("currentTournamentWinStatuses_", i), -99);
  }
  return Tournament(s.GetString("currentTournamentName", "?"), names, skins, results,
                    s.GetInt("currentTournamentNumWins", -99),
                    static_cast<TournamentStatus>(s.GetInt("currentTournamentStatus", -99)));
}

// Compares part by part so that a failure names the part that differs.
void ExpectSameTournament(const Tournament& a, const Tournament& b) {
  EXPECT_EQ(a.GetName(), b.GetName());
  EXPECT_EQ(a.GetNamesOfAI(), b.GetNamesOfAI());
  EXPECT_EQ(a.GetAISkinIndices(), b.GetAISkinIndices());
  EXPECT_EQ(a.GetWinStatuses(), b.GetWinStatuses());
  EXPECT_EQ(a.GetNumberOfWins(), b.GetNumberOfWins());
  EXPECT_EQ(a.GetStatus(), b.GetStatus());
}

std::string NamesFile() {
  std::string text;
  for (const auto& name : AI_NAMES) text += name + "\n";
  return text;
}

class GameStateManagerTest : public ::testing::Test {
 protected:
  // Only prepares the names and leaves the boot to each test, which can then fill the store first.
  GameStateManagerTest() {
    resources.Write("CSVs/AINames.csv", NamesFile());
    world.engine.GetResources().AddRoot(resources.root);
  }
  engine::KeyValueStore& Store() { return *world.GetStore(); }
  // Follows the pointer at each call, so it still works after a test has destroyed the component
  // and put a new one in its place.
  GameStateManager& State() { return *world.state; }

  // Declared before the world and so destroyed after it: the engine's resource root stays there as
  // long as the engine does.
  TempResources resources;
  ProgressionWorld world;
};

TEST_F(GameStateManagerTest, FirstStartOnAnEmptyStoreSeedsEveryOwnedKeyWithItsDefault) {
  world.Boot();
  ASSERT_EQ(GameStateManager::instance, &State());

  EXPECT_EQ(State().GetPlayerName(), "Me");
  EXPECT_EQ(State().GetTrophiesWonBronze(), 0);
  EXPECT_EQ(State().GetTrophiesWonSilver(), 0);
  EXPECT_EQ(State().GetTrophiesWonGold(), 0);
  EXPECT_EQ(State().GetCurrentDiamonds(), 0);
  EXPECT_EQ(State().GetNumTournamentsPlayed(), 0);
  EXPECT_TRUE(State().GetSoundsEnabled());
  EXPECT_TRUE(State().GetMusicEnabled());
  EXPECT_TRUE(State().GetVibrationsEnabled());
  EXPECT_TRUE(State().GetReplaysEnabled());
  EXPECT_FALSE(State().GetReduceMotion());
  EXPECT_EQ(State().GetCurrentPlayerSkin(), 0);
  EXPECT_EQ(State().GetCurrentHoop(), 0);
  EXPECT_EQ(State().GetDiamond5xRateCurrentValue(), 1);
  // Only the first character and the first hoop start unlocked.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(State().GetCharacterUnlockedStatus(i), i == 0) << i;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(State().GetHoopUnlockedStatus(i), i == 0) << i;
  // Drawn from the tuning values, which started first although they were
  // created second.
  ExpectFreshTournament(State().GetCurrentTournament());

  // Exactly the owned keys: the chosen character and hoop stay unwritten.
  EXPECT_EQ(StoredKeys(Store()), OwnedKeys());
  // The fallbacks differ from the expected values, so these lines also prove that the keys were
  // written.
  EXPECT_EQ(Store().GetString("playerName", ""), "Me");
  EXPECT_EQ(Store().GetInt("soundsEnabled", -1), 1);
  EXPECT_EQ(Store().GetInt("diamond5xRateCurrentValue", -1), 1);
  EXPECT_EQ(Store().GetInt("characterUnlockedStatuses_0", -1), 1);
  EXPECT_EQ(Store().GetInt("characterUnlockedStatuses_15", -1), 0);
  EXPECT_EQ(Store().GetInt("hoopUnlockedStatuses_0", -1), 1);
  EXPECT_EQ(Store().GetInt("hoopUnlockedStatuses_11", -1), 0);
  // The drawn tournament must be stored at once; otherwise the next start would draw different
  // opponents.
  ExpectSameTournament(StoredTournament(Store()), State().GetCurrentTournament());
}

TEST_F(GameStateManagerTest, StartUpEndsWithAFlushThatCoversTheUnflushedSeeds) {
  // The unlock and tournament seeds are written without their own flush; the
  // load's last flush must come after them. Counting the flushes of a second,
  // already seeded start shows that one.
  world.Boot();
  const int afterFirst = world.memoryStore.GetFlushCount();
  EXPECT_GT(afterFirst, 0);
  // The old component has to be gone before a new one is created, and the frame below carries the
  // destruction out.
  world.engine.GetScene().Destroy(&State().GetNode());
  world.Frame();
  ASSERT_EQ(GameStateManager::instance, nullptr);
  world.state = world.engine.GetScene().CreateNode("Again")->AddComponent<GameStateManager>();
  world.Frame();
  // With all keys present nothing is seeded, so the only flush left is the one that ends the load.
  EXPECT_EQ(world.memoryStore.GetFlushCount(), afterFirst + 1);
}

TEST_F(GameStateManagerTest, StoredValuesWinOverDefaultsAndAreNotRewritten) {
  // The values differ from the defaults, so a key that the load ignored would show.
  Store().SetString("playerName", "Zed");
  Store().SetInt("currentDiamonds", 420);
  Store().SetInt("trophiesWonGold", 3);
  Store().SetInt("numTournamentsPlayed", 5);
  Store().SetInt("currentPlayerSkin", 7);
  Store().SetInt("currentHoop", 10);
  Store().SetInt("diamond5xRateCurrentValue", 3);
  // The record must be consistent or the load would repair it: two rounds played fit SemiFinished,
  // and the single 1 among the results fits one win.
  const Tournament stored("CUP", {"Old1", "Old2", "Old3"}, {1, 8, 14}, {1, -1, 0}, 1,
                          TournamentStatus::SemiFinished);
  // Written key by key rather than through the state, which ties the key names and the number
  // format to what existing saves hold.
  Store().SetString("currentTournamentName", stored.GetName());
  for (int i = 0; i < 3; ++i) {
    Store().SetString(Key("currentTournamentAINames_", i), stored.GetNamesOfAI()[i]);
    Store().SetInt(Key("currentTournamentAISkinIndices_", i), stored.GetAISkinIndices()[i]);
    Store().SetInt(Key("currentTournamentWinStatuses_", i), stored.GetWinStatuses()[i]);
  }
  Store().SetInt("currentTournamentNumWins", 1);
  // The stored number of SemiFinished. Changing the order of the statuses would change the meaning
  // of saved games.
  Store().SetInt("currentTournamentStatus", 4);

  world.Boot();

  EXPECT_EQ(State().GetPlayerName(), "Zed");
  EXPECT_EQ(State().GetCurrentDiamonds(), 420);
  EXPECT_EQ(State().GetTrophiesWonGold(), 3);
  EXPECT_EQ(State().GetNumTournamentsPlayed(), 5);
  EXPECT_EQ(State().GetCurrentPlayerSkin(), 7);
  EXPECT_EQ(State().GetCurrentHoop(), 10);
  EXPECT_EQ(State().GetDiamond5xRateCurrentValue(), 3);
  ExpectSameTournament(State().GetCurrentTournament(), stored);
  ExpectSameTournament(StoredTournament(Store()), stored);
  EXPECT_EQ(Store().GetString("playerName", ""), "Zed");
}

// A raw number in the store, the getter that reads it after the load, and the flag that getter
// must return.
struct StoredOddity {
  const char* key;
  int stored;
  std::function<bool(const GameStateManager&)> loaded;
  bool expected;
};

TEST_F(GameStateManagerTest, OnlyAStoredOneCountsAsTrueAndTheFirstItemsStayUnlocked) {
  // The first two rows store 0 for the first character and hoop, which must load as unlocked all
  // the same. In the other rows 1 is true, while 2, 3, 7 and -1 are false, so a test for "not
  // zero" would fail here.
  const std::vector<StoredOddity> cases{
      {"characterUnlockedStatuses_0", 0, [](auto& s) { return s.GetCharacterUnlockedStatus(0); }, true},
      {"hoopUnlockedStatuses_0", 0, [](auto& s) { return s.GetHoopUnlockedStatus(0); }, true},
      {"characterUnlockedStatuses_5", 7, [](auto& s) { return s.GetCharacterUnlockedStatus(5); }, false},
      {"characterUnlockedStatuses_9", 1, [](auto& s) { return s.GetCharacterUnlockedStatus(9); }, true},
      {"hoopUnlockedStatuses_11", 1, [](auto& s) { return s.GetHoopUnlockedStatus(11); }, true},
      {"soundsEnabled", 2, [](auto& s) { return s.GetSoundsEnabled(); }, false},
      {"musicEnabled", 2, [](auto& s) { return s.GetMusicEnabled(); }, false},
      {"vibrationsEnabled", -1, [](auto& s) { return s.GetVibrationsEnabled(); }, false},
      {"replaysEnabled", 3, [](auto& s) { return s.GetReplaysEnabled(); }, false},
      {"reduceMotion", 1, [](auto& s) { return s.GetReduceMotion(); }, true},
      {"hoopUnlockedStatuses_4", 2, [](auto& s) { return s.GetHoopUnlockedStatus(4); }, false},
  };
  // All rows share one boot, so each key may appear only once in the table.
  for (const auto& c : cases) Store().SetInt(c.key, c.stored);
  world.Boot();
  for (const auto& c : cases) {
    EXPECT_EQ(c.loaded(State()), c.expected) << c.key << " = " << c.stored;
    // A present key is read, never corrected.
    EXPECT_EQ(Store().GetInt(c.key, -100), c.stored) << c.key;
  }
}

// A stored tournament and the record it loads as. A record the game can write loads as it is and
// writes nothing; any other is repaired from its round results, or replaced by a fresh tournament.
struct StoredRecordCase {
  const char* what;
  Tournament::Ints skins;
  Tournament::Ints results;
  int numWins;
  int status;
  // What loads; `fresh` replaces the whole record by a newly drawn one.
  bool fresh;
  Tournament::Ints loadedSkins;  // -1: drawn afresh from that round's range
  int loadedWins;
  TournamentStatus loadedStatus;
};

TEST(StoredTournament, LoadsAsTheGameWroteItOrRepairedWhole) {
  using S = TournamentStatus;
  // Gives the number under which a status is stored, so that rows can also hold numbers that are
  // no status, such as 42 and -3.
  const auto n = [](S s) { return static_cast<int>(s); };
  // The results decide. With one round played, both QuarterFinished and SemiStarted fit and the
  // stored one is kept. A status that does not fit becomes the finished status of the last round
  // played: results {1, -1, 0} with status 42 and 5 wins load as SemiFinished with 1 win. A lost
  // round counts as played but not as won, and later rounds may follow it.
  const std::vector<StoredRecordCase> cases{
      // Every status the game writes, with results that fit it; skins anywhere in the catalog.
      {"not started", {0, 6, 12}, {0, 0, 0}, 0, n(S::NotStarted), false, {0, 6, 12}, 0, S::NotStarted},
      {"quarter cut short",
       {5, 11, 15},
       {0, 0, 0},
       0,
       n(S::QuarterStarted),
       false,
       {5, 11, 15},
       0,
       S::QuarterStarted},
      {"quarter won",
       {15, 0, 3},
       {1, 0, 0},
       1,
       n(S::QuarterFinished),
       false,
       {15, 0, 3},
       1,
       S::QuarterFinished},
      {"semi cut short", {1, 7, 13}, {-1, 0, 0}, 0, n(S::SemiStarted), false, {1, 7, 13}, 0, S::SemiStarted},
      {"semi lost", {1, 7, 13}, {1, -1, 0}, 1, n(S::SemiFinished), false, {1, 7, 13}, 1, S::SemiFinished},
      {"final cut short",
       {1, 7, 13},
       {1, 1, 0},
       2,
       n(S::FinalStarted),
       false,
       {1, 7, 13},
       2,
       S::FinalStarted},
      {"final played",
       {1, 7, 13},
       {-1, 1, 1},
       2,
       n(S::FinalFinished),
       false,
       {1, 7, 13},
       2,
       S::FinalFinished},
      // The status follows from the results.
      {"no status, nothing played", {1, 7, 13}, {0, 0, 0}, 0, 42, false, {1, 7, 13}, 0, S::NotStarted},
      {"no status, two played", {1, 7, 13}, {1, -1, 0}, 5, 42, false, {1, 7, 13}, 1, S::SemiFinished},
      {"negative status", {1, 7, 13}, {1, 0, 0}, 1, -3, false, {1, 7, 13}, 1, S::QuarterFinished},
      {"status behind the results",
       {1, 7, 13},
       {1, -1, 0},
       1,
       n(S::QuarterStarted),
       false,
       {1, 7, 13},
       1,
       S::SemiFinished},
      {"status ahead of the results",
       {1, 7, 13},
       {1, 0, 0},
       1,
       n(S::FinalFinished),
       false,
       {1, 7, 13},
       1,
       S::QuarterFinished},
      // The wins follow from the results.
      {"too many wins", {1, 7, 13}, {1, 1, 0}, 5, n(S::FinalStarted), false, {1, 7, 13}, 2, S::FinalStarted},
      {"negative wins",
       {1, 7, 13},
       {-1, 0, 0},
       -1,
       n(S::QuarterFinished),
       false,
       {1, 7, 13},
       0,
       S::QuarterFinished},
      // An opponent with no character gets one of its round's rarity.
      {"skins outside the catalog",
       {99, 7, -1},
       {1, 0, 0},
       1,
       n(S::SemiStarted),
       false,
       {-1, 7, -1},
       1,
       S::SemiStarted},
      // Nothing to rebuild from: a fresh tournament.
      {"ended", {1, 7, 13}, {1, 1, 1}, 3, n(S::Ended), true, {}, 0, S::NotStarted},
      {"a result that is none", {1, 7, 13}, {2, 0, 0}, 1, n(S::QuarterFinished), true, {}, 0, S::NotStarted},
      {"a round skipped", {1, 7, 13}, {0, 1, 0}, 1, n(S::SemiFinished), true, {}, 0, S::NotStarted},
  };
  TempResources resources;
  resources.Write("CSVs/AINames.csv", NamesFile());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row, so nothing drawn or repaired in one reaches the next; only the
    // names file is shared.
    ProgressionWorld world;
    world.engine.GetResources().AddRoot(resources.root);
    auto& store = *world.GetStore();
    store.SetString("currentTournamentName", "CUP");
    for (int i = 0; i < 3; ++i) {
      // None of these names is in the list, so a kept record cannot be mistaken for a freshly
      // drawn one.
      store.SetString(Key("currentTournamentAINames_", i), "Old" + std::to_string(i));
      store.SetInt(Key("currentTournamentAISkinIndices_", i), c.skins[i]);
      store.SetInt(Key("currentTournamentWinStatuses_", i), c.results[i]);
    }
    store.SetInt("currentTournamentNumWins", c.numWins);
    store.SetInt("currentTournamentStatus", c.status);
    // Taken before the boot, because a repair overwrites these keys.
    const Tournament stored = StoredTournament(store);
    // Must start before the boot, since the repair is logged while the state loads.
    engine::LogCapture log;

    world.Boot();

    const Tournament& loaded = world.state->GetCurrentTournament();
    // The store keeps what loaded, so the next start-up needs no repair.
    ExpectSameTournament(StoredTournament(store), loaded);
    // A row counts as repaired if its expected or loaded values differ from the stored ones. The
    // skin comparison uses the table's -1 marker, so a row with a bad skin needs a stored number
    // other than -1 in at least one such place: {99, 7, -1} against {-1, 7, -1} differs through
    // the 99.
    const bool repaired = c.fresh || loaded.GetStatus() != static_cast<S>(c.status) ||
                          loaded.GetNumberOfWins() != c.numWins || c.loadedSkins != c.skins;
    // Checked in both directions: a sound record must load without the message.
    EXPECT_EQ(log.Contains("Stored tournament: "), repaired);
    if (c.fresh) {
      ExpectFreshTournament(loaded);
      // The remaining columns describe a kept record and mean nothing for a fresh one.
      continue;
    }
    EXPECT_EQ(loaded.GetName(), "CUP");
    EXPECT_EQ(loaded.GetNamesOfAI(), (Tournament::Names{"Old0", "Old1", "Old2"}));
    // A repair leaves the results as they were stored, because status and wins are derived from
    // them.
    EXPECT_EQ(loaded.GetWinStatuses(), c.results);
    EXPECT_EQ(loaded.GetNumberOfWins(), c.loadedWins);
    // Compared by name so that a failure prints readable statuses.
    EXPECT_EQ(GetTournamentStatusName(loaded.GetStatus()), GetTournamentStatusName(c.loadedStatus));
    for (int i = 0; i < 3; ++i) {
      if (c.loadedSkins[i] >= 0) {
        EXPECT_EQ(loaded.GetAISkinIndex(i), c.loadedSkins[i]) << "round " << i + 1;
        continue;
      }
      // The lower bound belongs to the range, the upper one does not.
      EXPECT_GE(loaded.GetAISkinIndex(i), StoreKeys::AI_SKIN_RANGES[i][0]) << "round " << i + 1;
      EXPECT_LT(loaded.GetAISkinIndex(i), StoreKeys::AI_SKIN_RANGES[i][1]) << "round " << i + 1;
    }
    // Covers the whole record at once when nothing had to change.
    if (!repaired) ExpectSameTournament(loaded, stored);
  }
}

TEST_F(GameStateManagerTest, UnlocksOutsideTheCatalogChangeAndWriteNothing) {
  world.Boot();
  // A copy of the whole store, so a write under any key would be noticed, including one such as
  // "characterUnlockedStatuses_16".
  const auto entries = Store().AllEntries();
  const int flushes = world.memoryStore.GetFlushCount();
  for (int index : {-1, 16, 1000}) State().UnlockCharacter(index);
  for (int index : {-1, 12}) State().UnlockHoop(index);
  EXPECT_EQ(Store().AllEntries(), entries);
  EXPECT_EQ(world.memoryStore.GetFlushCount(), flushes);
  // Reading outside the catalog answers "locked" rather than touching the array.
  EXPECT_FALSE(State().GetCharacterUnlockedStatus(16));
  EXPECT_FALSE(State().GetCharacterUnlockedStatus(-1));
  EXPECT_FALSE(State().GetHoopUnlockedStatus(12));

  // The last valid indices, 15 of 16 and 11 of 12, show that the bounds do not cut off too early.
  State().UnlockCharacter(15);
  State().UnlockHoop(11);
  EXPECT_TRUE(State().GetCharacterUnlockedStatus(15));
  EXPECT_TRUE(State().GetHoopUnlockedStatus(11));
  EXPECT_EQ(Store().GetInt("characterUnlockedStatuses_15", -1), 1);
  EXPECT_EQ(Store().GetInt("hoopUnlockedStatuses_11", -1), 1);
  // Each unlock flushes once, so two of them add 2.
  EXPECT_EQ(world.memoryStore.GetFlushCount(), flushes + 2);
}

TEST_F(GameStateManagerTest, SettingUnlockFlagsWritesEveryKeyOfTheCatalog) {
  world.Boot();
  // The first flag stays false and is expected to be stored that way: the setter takes the flags
  // as given, and the first character is forced open only when the state loads.
  std::vector<bool> flags(16, false);
  flags[3] = flags[15] = true;
  State().SetCharacterUnlockedStatuses(flags);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(Store().GetInt(Key("characterUnlockedStatuses_", i), -1), flags[i] ? 1 : 0) << i;
  EXPECT_EQ(State().GetCharacterUnlockedStatuses(), flags);

  // A short array cannot leave keys unwritten or lookups out of bounds: the
  // missing flags are locked.
  State().SetHoopUnlockedStatuses({true, true});
  // Two flags were passed, and the other ten are filled in as locked.
  ASSERT_EQ(State().GetHoopUnlockedStatuses().size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Store().GetInt(Key("hoopUnlockedStatuses_", i), -1), i < 2 ? 1 : 0);
  EXPECT_FALSE(State().GetHoopUnlockedStatus(11));
}

// A key, the call that should write it, and the number expected in the store afterwards.
struct Setter {
  const char* key;
  std::function<void(GameStateManager&)> set;
  int expected;
};

TEST_F(GameStateManagerTest, EverySetterWritesItsKeyAndFlushes) {
  world.Boot();
  // Each value differs from the default, so a setter that did nothing would be caught. Switches
  // are stored as 1 and 0.
  const std::vector<Setter> cases{
      {"trophiesWonBronze", [](auto& s) { s.SetTrophiesWonBronze(2); }, 2},
      {"trophiesWonSilver", [](auto& s) { s.SetTrophiesWonSilver(3); }, 3},
      {"trophiesWonGold", [](auto& s) { s.SetTrophiesWonGold(4); }, 4},
      {"currentDiamonds", [](auto& s) { s.SetCurrentDiamonds(99); }, 99},
      {"numTournamentsPlayed", [](auto& s) { s.SetNumTournamentsPlayed(6); }, 6},
      {"diamond5xRateCurrentValue", [](auto& s) { s.SetDiamond5xRateCurrentValue(2); }, 2},
      {"soundsEnabled", [](auto& s) { s.SetSoundsEnabled(false); }, 0},
      {"musicEnabled", [](auto& s) { s.SetMusicEnabled(false); }, 0},
      {"vibrationsEnabled", [](auto& s) { s.SetVibrationsEnabled(false); }, 0},
      {"replaysEnabled", [](auto& s) { s.SetReplaysEnabled(false); }, 0},
      {"reduceMotion", [](auto& s) { s.SetReduceMotion(true); }, 1},
      {"currentPlayerSkin", [](auto& s) { s.SetCurrentPlayerSkin(12); }, 12},
      {"currentHoop", [](auto& s) { s.SetCurrentHoop(9); }, 9},
  };
  for (const auto& c : cases) {
    // Read again for every row, so the check is exactly one flush for each setter rather than a
    // total.
    const int flushes = world.memoryStore.GetFlushCount();
    c.set(State());
    EXPECT_EQ(Store().GetInt(c.key, -1), c.expected) << c.key;
    EXPECT_EQ(world.memoryStore.GetFlushCount(), flushes + 1) << c.key;
  }
  EXPECT_EQ(State().GetCurrentPlayerSkin(), 12);
  EXPECT_FALSE(State().GetMusicEnabled());

  // Checked apart from the table because the name is stored as a string.
  State().SetPlayerName("Rookie");
  EXPECT_EQ(State().GetPlayerName(), "Rookie");
  EXPECT_EQ(Store().GetString("playerName", ""), "Rookie");
}

TEST_F(GameStateManagerTest, SettingTheTournamentStoresAllTwelveKeysWithOneFlush) {
  world.Boot();
  // Consistent in itself, and its names are not from the list, so what is read back can only be
  // this record.
  const Tournament t("CUP", {"X", "Y", "Z"}, {2, 7, 13}, {1, -1, 0}, 1, TournamentStatus::SemiFinished);
  const int flushes = world.memoryStore.GetFlushCount();
  State().SetCurrentTournament(t);
  // Name, wins and status plus three opponents, skins and results make twelve keys. A flush for
  // each would show here as +12.
  EXPECT_EQ(world.memoryStore.GetFlushCount(), flushes + 1);
  ExpectSameTournament(StoredTournament(Store()), t);
  ExpectSameTournament(State().GetCurrentTournament(), t);
}

TEST_F(GameStateManagerTest, TheFiveFoldCounterCyclesThroughTheRate) {
  world.Boot();
  // The expected sequence below holds only for a rate of 4, so a changed tuning value stops the
  // test here.
  ASSERT_EQ(world.tuning->GetDiamond5xRate(), 4);
  std::vector<int> seen;
  for (int i = 0; i < 8; ++i) {
    State().IncrementDiamond5xRateCurrentValue();
    seen.push_back(State().GetDiamond5xRateCurrentValue());
    EXPECT_EQ(Store().GetInt("diamond5xRateCurrentValue", -1), seen.back());
  }
  // The counter starts at 1 and wraps from 4 back to 1, never reaching 0 or 5; eight steps cover
  // the cycle twice.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1, 2, 3, 4, 1}));
}

TEST_F(GameStateManagerTest, AddingDiamondsReportsTheNewBalanceThenStoresIt) {
  world.Boot();
  State().SetCurrentDiamonds(75);
  // Drops what was reported by the boot and by setting the 75, leaving only the calls of the next
  // change.
  world.measurements.calls.clear();

  // Spends exactly the whole balance: 75 - 75 = 0, which must still be reported and stored.
  State().AddDiamonds(-75);

  EXPECT_EQ(State().GetCurrentDiamonds(), 0);
  EXPECT_EQ(Store().GetInt("currentDiamonds", -1), 0);
  ASSERT_FALSE(world.measurements.calls.empty());
  const auto& call = world.measurements.calls.front();
  EXPECT_EQ(call.operation, "engine.CustomEvent");
  EXPECT_EQ(call.name, "DiamondsChanged");
  // The report carries the balance after the change, not the amount of the change.
  EXPECT_EQ(call.engineData, (engine::AnalyticsMap{{"CurrentTotalDiamonds", 0}}));
  // One change may reach several analytics calls, but none of them may be for another event.
  for (const auto& c : world.measurements.calls) EXPECT_EQ(c.name, "DiamondsChanged") << c.operation;

  // No floor: spending more than the balance goes negative (callers check
  // first).
  State().AddDiamonds(-10);
  EXPECT_EQ(State().GetCurrentDiamonds(), -10);
}

TEST_F(GameStateManagerTest, EveryChangeOfTheStoredBalanceIsAnnouncedOnceItIsStored) {
  world.Boot();
  std::vector<std::pair<int64_t, int>> seen;
  auto connection = State().DiamondBalanceChanged().Connect([&](int64_t change, int balance) {
    // Read inside the handler, so a listener that looks at the store finds the balance it is being
    // told about.
    EXPECT_EQ(Store().GetInt("currentDiamonds", -1), balance) << "stored before it is announced";
    seen.emplace_back(change, balance);
  });
  State().AddDiamonds(7);
  // Adding 0 and setting the 7 that is already there change nothing, so neither appears in the
  // expected list.
  State().AddDiamonds(0);
  State().SetCurrentDiamonds(7);
  State().AddDiamonds(-3);
  State().SetCurrentDiamonds(std::numeric_limits<int32_t>::min());
  // The change is 64 bits wide because the last one, from 4 down to -2147483648, is -2147483652
  // and does not fit into 32.
  EXPECT_EQ(seen, (std::vector<std::pair<int64_t, int>>{{7, 7},
                                                        {-3, 4},
                                                        {int64_t{std::numeric_limits<int32_t>::min()} - 4,
                                                         std::numeric_limits<int32_t>::min()}}));
}

TEST_F(GameStateManagerTest, TheBalanceStopsAtTheIntegerLimitsInsteadOfWrapping) {
  // Five below the limit, so adding 100 would overflow by 95; the sum has to stop at 2147483647.
  Store().SetInt("currentDiamonds", std::numeric_limits<int32_t>::max() - 5);
  world.Boot();
  State().AddDiamonds(100);
  EXPECT_EQ(State().GetCurrentDiamonds(), std::numeric_limits<int32_t>::max());
  // One above the lower limit, so taking 2 away would pass it by one.
  State().SetCurrentDiamonds(std::numeric_limits<int32_t>::min() + 1);
  State().AddDiamonds(-2);
  EXPECT_EQ(State().GetCurrentDiamonds(), std::numeric_limits<int32_t>::min());
}

TEST_F(GameStateManagerTest, ResetTournamentReplacesAFinishedTournamentByAFreshOne) {
  world.Boot();
  // The old names are not in the list, so finding listed names afterwards proves that the
  // opponents were drawn again.
  const Tournament finished("TOURNAMENT", {"Old1", "Old2", "Old3"}, {0, 6, 12}, {1, 1, -1}, 2,
                            TournamentStatus::FinalFinished);
  State().SetCurrentTournament(finished);
  engine::LogCapture log;
  // Counted after the finished tournament was stored, so that its own flush is left out.
  const int flushes = world.memoryStore.GetFlushCount();

  State().ResetTournament();

  EXPECT_TRUE(log.Contains("<color=yellow>ResetTournament</color>"));
  ExpectFreshTournament(State().GetCurrentTournament());
  // The reset also has to reach the store, or the finished tournament would return at the next
  // start.
  ExpectSameTournament(StoredTournament(Store()), State().GetCurrentTournament());
  EXPECT_EQ(world.memoryStore.GetFlushCount(), flushes + 1);
}

// The instances are static pointers that outlive a scene. If they were not cleared, code that runs
// after a scene change would follow them to a destroyed component.
TEST_F(GameStateManagerTest, TheInstanceIsClearedWhenTheComponentIsDestroyed) {
  world.Boot();
  world.engine.GetScene().Destroy(&State().GetNode());
  world.engine.GetScene().Destroy(&world.tuning->GetNode());
  world.Frame();
  EXPECT_EQ(GameStateManager::instance, nullptr);
  EXPECT_EQ(GameTuningValues::instance, nullptr);
}

TEST_F(GameStateManagerTest, WithNoStoreEveryKeyStillReadsBackUntilTheGameCloses) {
  // Taken away before the boot, so the state never sees a store while it loads.
  world.engine.SetService<engine::KeyValueStore>(nullptr);
  engine::LogCapture log;
  world.Boot();
  EXPECT_TRUE(log.Contains("No key-value store: progress is kept until the game closes, not saved"));

  // Its own keys and the ones others own alike; relative, because the run's store outlives the test.
  State().SetPlayerName("Solo");
  const int finals = GameStateManager::GetInt(StoreKeys::TAP_LEFT_RIGHT_NUMBER);
  Tournament final("TOURNAMENT", {"A", "B", "C"}, {1, 7, 13}, {1, 1, 0}, 2, TournamentStatus::FinalStarted);
  // Winning the final takes the record from FinalStarted to FinalFinished, the status looked for
  // again after the restart below.
  final.CurrentGameFinished(true);
  State().SetCurrentTournament(final);
  EXPECT_EQ(GameStateManager::GetInt(StoreKeys::TAP_LEFT_RIGHT_NUMBER), finals + 1);
  EXPECT_TRUE(GameStateManager::HasKey(StoreKeys::CUSTOMIZATION_TUTORIAL_STATUS));

  // A scene load starts the state afresh and finds what the run wrote.
  world.engine.GetScene().Destroy(&State().GetNode());
  // Carries out the destruction, so the new component does not meet the old one.
  world.Frame();
  world.state = world.engine.GetScene().CreateNode("Again")->AddComponent<GameStateManager>();
  world.Frame();
  EXPECT_EQ(State().GetPlayerName(), "Solo");
  // Only the fallback store can have carried this over, since the component that held it in memory
  // is gone.
  EXPECT_EQ(State().GetCurrentTournament().GetStatus(), TournamentStatus::FinalFinished);
  // The world still owns its memory store, but the engine no longer offers it, so nothing may have
  // been written there.
  EXPECT_TRUE(world.memoryStore.AllEntries().empty());
}

}  // namespace
}  // namespace game::testing
