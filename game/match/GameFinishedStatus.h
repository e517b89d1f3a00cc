#pragma once
// The result of a match; stored and compared as its integer value.

namespace game {

enum class GameFinishedStatus : int {
  InProgress = 0,
  Won = 1,
  Lost = 2,
  Draw = 3,
};

}  // namespace game
