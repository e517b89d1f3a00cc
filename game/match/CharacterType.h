#pragma once
// Which side a character plays.

namespace game {

enum class CharacterType { Player = 0, AI = 1 };

}  // namespace game
