/*
 * Moves a three-round tournament record from one status to the next and keeps each round's result.
 * GameStarted turns a finished round into the next started one, and CurrentGameFinished turns a
 * started round into a finished one and writes its result, so the two are meant to alternate.
 * Neither of them moves the record past FinalFinished.
 */
#include "game/progression/Tournament.h"

#include <string_view>

#include "engine/core/Log.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/StoreKeys.h"

namespace game {

namespace {

// Guards the array reads in the getters by index: -1 or 3 gives the caller a fallback value
// instead of reading outside the array.
bool IsRound(int index) { return index >= 0 && index < Tournament::NUM_ROUNDS; }

}  // namespace

Tournament::Tournament(std::string tournamentName, const Names& namesOfAI, const Ints& indicesofAI,
                       const Ints& winsStatus, int numberOfWins, TournamentStatus tournamentStatus)
    : name(std::move(tournamentName)),
      aiNames(namesOfAI),
      aiSkinIndices(indicesofAI),
      numWins(numberOfWins),
      winStatuses(winsStatus),
      status(tournamentStatus) {}

int Tournament::GetAISkinIndex(int index) const { return IsRound(index) ? aiSkinIndices[index] : 0; }

int Tournament::GetWinStatusByIndex(int index) const { return IsRound(index) ? winStatuses[index] : 0; }

// The reference points into aiNames, so it lives only as long as this record, and SetNamesOfAI
// changes the text behind it.
const std::string& Tournament::GetCurrentAIName() const {
  switch (status) {
    case TournamentStatus::NotStarted:
    case TournamentStatus::QuarterStarted:
    case TournamentStatus::QuarterFinished: return aiNames[0];
    case TournamentStatus::SemiStarted:
    case TournamentStatus::SemiFinished: return aiNames[1];
    case TournamentStatus::FinalStarted:
    case TournamentStatus::FinalFinished:
    case TournamentStatus::Ended: break;
  }
  // Reached by the final statuses through break, and also by a status value outside the
  // enumeration.
  return aiNames[2];
}

// Returned by value, because the fallback for a bad index is a temporary that a reference could
// not point to.
std::string Tournament::GetAINameByIndex(int index) const { return IsRound(index) ? aiNames[index] : ""; }

void Tournament::GameStarted() {
  engine::Log::Debug("<color=yellow>Tournament Status : </color>{}", GetTournamentStatusName(status));
  // The started statuses stay as they are: a match cut short by closing the app is played again as
  // the same round.
  switch (status) {
    case TournamentStatus::NotStarted: status = TournamentStatus::QuarterStarted; break;
    case TournamentStatus::QuarterFinished: status = TournamentStatus::SemiStarted; break;
    case TournamentStatus::SemiFinished: status = TournamentStatus::FinalStarted; break;
    default: break;
  }
}

// With the status at SemiStarted and one win so far, a loss keeps numWins at 1, sets
// winStatuses[1] to -1 and moves on to SemiFinished.
void Tournament::CurrentGameFinished(bool won) {
  // Counted whatever the status, before it is looked at.
  if (won) ++numWins;
  const int result = won ? WON : LOST;
  switch (status) {
    case TournamentStatus::QuarterStarted:
      status = TournamentStatus::QuarterFinished;
      winStatuses[0] = result;
      break;
    case TournamentStatus::SemiStarted:
      status = TournamentStatus::SemiFinished;
      winStatuses[1] = result;
      break;
    case TournamentStatus::FinalStarted: {
      status = TournamentStatus::FinalFinished;
      winStatuses[2] = result;
      // Not flushed here: the caller stores the record right afterwards, and that flushes.
      using namespace StoreKeys;
      constexpr auto later = GameStateManager::Flush::Later;
      // Written only while the key is absent, so a later final does not put a tutorial status that
      // is already stored back to pending.
      if (!GameStateManager::HasKey(CUSTOMIZATION_TUTORIAL_STATUS))
        GameStateManager::SetInt(CUSTOMIZATION_TUTORIAL_STATUS, CUSTOMIZATION_TUTORIAL_PENDING, later);
      // Goes up by one for each final played to its end, won or lost.
      GameStateManager::SetInt(TAP_LEFT_RIGHT_NUMBER, GameStateManager::GetInt(TAP_LEFT_RIGHT_NUMBER) + 1,
                               later);
      break;
    }
    default: break;
  }
}

}  // namespace game
