#pragma once
// The record of one tournament: three opponents met in a fixed order (quarter-final, semi-final,
// final), how each round went, and where the tournament stands.

#include <array>
#include <string>

#include "game/progression/TournamentStatus.h"

namespace game {

class Tournament {
 public:
  static constexpr int NUM_ROUNDS = 3;
  /// Win status of a round.
  static constexpr int NOT_PLAYED = 0;
  static constexpr int WON = 1;
  static constexpr int LOST = -1;

  using Names = std::array<std::string, NUM_ROUNDS>;
  using Ints = std::array<int, NUM_ROUNDS>;

  /// Empty name and opponent names, skin indices and win statuses 0, no wins, `NotStarted`.
  Tournament() = default;
  /// Copies everything in.
  Tournament(std::string tournamentName, const Names& namesOfAI, const Ints& indicesofAI,
             const Ints& winsStatus, int numberOfWins, TournamentStatus tournamentStatus);

  const std::string& GetName() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  /// Opponent names by round: 0 quarter-final, 1 semi-final, 2 final.
  const Names& GetNamesOfAI() const { return aiNames; }
  void SetNamesOfAI(const Names& value) { aiNames = value; }
  /// Each opponent's character as a global catalog index.
  const Ints& GetAISkinIndices() const { return aiSkinIndices; }
  void SetAISkinIndices(const Ints& value) { aiSkinIndices = value; }
  /// The skin index of that round's opponent; 0 outside 0-2.
  int GetAISkinIndex(int index) const;
  /// Per round: 0 not played, 1 won (or drawn), -1 lost.
  const Ints& GetWinStatuses() const { return winStatuses; }
  void SetWinStatuses(const Ints& value) { winStatuses = value; }
  /// The round's win status; 0 outside 0-2.
  int GetWinStatusByIndex(int index) const;
  int GetNumberOfWins() const { return numWins; }
  void SetNumberOfWins(int value) { numWins = value; }
  TournamentStatus GetStatus() const { return status; }
  void SetStatus(TournamentStatus value) { status = value; }

  /// The opponent of the current round (the quarter-final's until the semi-final starts, and so on).
  const std::string& GetCurrentAIName() const;
  /// The opponent's name; empty outside 0-2.
  std::string GetAINameByIndex(int index) const;

  /// A match starts: moves a finished round (or `NotStarted`) on to the next round's started status.
  void GameStarted();
  /// The current match ended; `won` is true for a win or a draw. After the final it also bumps the
  /// two tutorial keys through the player state (unflushed: the caller stores the record right
  /// afterwards).
  void CurrentGameFinished(bool won);
  /// Kept for callers that check the record before a match; the record accepts any values.
  void HandleInvalidValuesBeforeGameStart() {}

 private:
  std::string name;
  Names aiNames{};
  Ints aiSkinIndices{};
  int numWins = 0;
  Ints winStatuses{};
  TournamentStatus status = TournamentStatus::NotStarted;
};

}  // namespace game
