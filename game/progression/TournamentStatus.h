#pragma once
// Where a tournament stands; stored as its integer value.

#include <string_view>

namespace game {

enum class TournamentStatus : int {
  NotStarted = 0,
  QuarterStarted = 1,
  QuarterFinished = 2,
  SemiStarted = 3,
  SemiFinished = 4,
  FinalStarted = 5,
  FinalFinished = 6,
  Ended = 7,
};

/// True for the eight values above; anything else read from the store is not a status.
constexpr bool IsValidTournamentStatus(int value) { return value >= 0 && value <= 7; }

/// The enumerator's name ("NotStarted"), for the log.
constexpr std::string_view GetTournamentStatusName(TournamentStatus status) {
  switch (status) {
    case TournamentStatus::NotStarted: return "NotStarted";
    case TournamentStatus::QuarterStarted: return "QuarterStarted";
    case TournamentStatus::QuarterFinished: return "QuarterFinished";
    case TournamentStatus::SemiStarted: return "SemiStarted";
    case TournamentStatus::SemiFinished: return "SemiFinished";
    case TournamentStatus::FinalStarted: return "FinalStarted";
    case TournamentStatus::FinalFinished: return "FinalFinished";
    case TournamentStatus::Ended: return "Ended";
  }
  return "Unknown";
}

}  // namespace game
