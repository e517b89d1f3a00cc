/*
 * Plays some progress into a game state backed by an SQLite store, closes it, and boots a second
 * world on the same folder to show that the progress comes back. The randomly drawn tournament
 * names and skins are compared between a snapshot from each side, the remaining values with
 * literals. The store has to be created before the world that points to it, and the resource root
 * added before booting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/SqliteStore.h"
#include "tests/game/progression/ProgressionWorld.h"

namespace game::testing {
namespace {

// What a player would notice was lost if the store forgot it.
struct Snapshot {
  std::string playerName;
  int diamonds;
  bool music;
  int skin;
  bool character11;
  int counter;
  Tournament tournament;
};

Snapshot Take(const GameStateManager& s) {
  return {s.GetPlayerName(),        s.GetCurrentDiamonds(),           s.GetMusicEnabled(),
          s.GetCurrentPlayerSkin(), s.GetCharacterUnlockedStatus(11), s.GetDiamond5xRateCurrentValue(),
          s.GetCurrentTournament()};
}

TEST(GameStateSqliteTest, TheStartUpLoadAndTheSettersSurviveReopeningTheStore) {
  TempResources folder;
  folder.Write("CSVs/AINames.csv", "Ace\nBlaze\nComet\nDash\n");
  const engine::SqliteStoreDef def{.dataDir = folder.root / "data"};
  // Declared outside the block so the drawn names and skins outlive the first world and store.
  Snapshot before;
  {
    engine::SqliteStore store(def);
    ASSERT_TRUE(store.IsPersistent());
    ProgressionWorld world(&store, 11);
    world.engine.GetResources().AddRoot(folder.root);
    world.Boot();
    auto& state = *world.state;
    state.SetPlayerName("Hooper");
    state.AddDiamonds(140);
    state.SetMusicEnabled(false);
    state.UnlockCharacter(11);
    state.SetCurrentPlayerSkin(11);
    // One increment must give the 2 checked after reloading, so a fresh counter starts at 1.
    state.IncrementDiamond5xRateCurrentValue();
    // The tournament is changed in place through this reference, then passed to the setter. One
    // won game gives wins {1, 0, 0} and a stored status of 2.
    auto& t = state.GetCurrentTournament();
    t.GameStarted();
    t.CurrentGameFinished(true);
    state.SetCurrentTournament(t);
    before = Take(state);
    // Written through at once: a second connection sees them while this one is
    // still open.
    engine::SqliteStore peek(def);
    // The fallbacks differ from the expected values, so a key that was never written fails here.
    EXPECT_EQ(peek.GetString("playerName", ""), "Hooper");
    EXPECT_EQ(peek.GetInt("currentDiamonds", -1), 140);
    EXPECT_EQ(peek.GetInt("currentTournamentStatus", -1), 2);
    EXPECT_EQ(peek.GetString("currentTournamentAINames_2", ""), t.GetAINameByIndex(2));
  }
  engine::SqliteStore reopened(def);
  // Another seed: a tournament drawn afresh would differ, a loaded one may not.
  ProgressionWorld world(&reopened, 12345);
  world.engine.GetResources().AddRoot(folder.root);
  world.Boot();
  const Snapshot after = Take(*world.state);
  EXPECT_EQ(after.playerName, "Hooper");
  EXPECT_EQ(after.diamonds, 140);
  EXPECT_FALSE(after.music);
  EXPECT_EQ(after.skin, 11);
  EXPECT_TRUE(after.character11);
  EXPECT_EQ(after.counter, 2);
  EXPECT_EQ(after.tournament.GetNamesOfAI(), before.tournament.GetNamesOfAI());
  EXPECT_EQ(after.tournament.GetAISkinIndices(), before.tournament.GetAISkinIndices());
  EXPECT_EQ(after.tournament.GetWinStatuses(), (Tournament::Ints{1, 0, 0}));
  EXPECT_EQ(after.tournament.GetNumberOfWins(), 1);
  EXPECT_EQ(after.tournament.GetStatus(), TournamentStatus::QuarterFinished);
  // Booting from saved data must neither add to the stored amount nor reset it.
  EXPECT_EQ(reopened.GetInt("currentDiamonds", -1), 140);
}

}  // namespace
}  // namespace game::testing
