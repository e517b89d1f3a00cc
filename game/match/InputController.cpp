#include "game/match/InputController.h"

#include "engine/core/Engine.h"
#include "game/ExecutionOrder.h"
#include "game/match/GameplayManager.h"

namespace game {

namespace {

using engine::Key;

// One player's share of the device in a friendly match.
struct Seat {
  Key leftKey;
  Key rightKey;
  int controller;
  bool topHalf;
};

constexpr Seat FIRST_SEAT{Key::A, Key::D, 0, false};
constexpr Seat SECOND_SEAT{Key::Left, Key::Right, 1, true};

std::optional<bool> SeatJump(const engine::Input& input, const Seat& seat, glm::vec2 size) {
  const bool left =
      input.GetKeyDown(seat.leftKey, engine::Input::KEYBOARD) || input.GetKeyDown(Key::Left, seat.controller);
  const bool right = input.GetKeyDown(seat.rightKey, engine::Input::KEYBOARD) ||
                     input.GetKeyDown(Key::Right, seat.controller);
  for (const glm::vec2 press : input.GetPointerPresses()) {
    if ((press.y >= size.y * 0.5f) != seat.topHalf) continue;
    // Seen from the far seat the top half's left and right swap, and so do that player's left and
    // right: for both seats a tap sends the character toward the side of the screen it lands on.
    // As for one player, the first press decides, the middle column counts as right and a left key
    // in the same frame wins.
    return !left && press.x >= size.x * 0.5f;
  }
  if (left || right) return !left;
  return std::nullopt;
}

}  // namespace

int InputController::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

InputController::Jumps InputController::TwoPlayerJumps(const engine::Input& input, glm::vec2 size) {
  return {SeatJump(input, FIRST_SEAT, size), SeatJump(input, SECOND_SEAT, size)};
}

void InputController::Update() {
  GameplayManager* match = GameplayManager::instance;
  if (!match || match->GetGamePaused() || !match->GetGameplayStarted() || match->GetGameFinished()) return;
  auto& engine = engine::Engine::Get();
  const engine::Input& input = engine.GetInput();
  if (match->GetFriendlyMatch()) {
    const auto& screen = engine.GetScreen();
    const Jumps jumps = TwoPlayerJumps(
        input, {static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight())});
    if (jumps.first) match->ApplyForce(*jumps.first);
    if (jumps.second) match->ApplyForceOnSecondPlayer(*jumps.second);
    return;
  }
  const bool left = input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::A);
  const bool right = input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::D);
  bool isRight = false;
  if (input.GetPointerDown()) {
    // The middle pixel counts as right; a left key in the same frame wins over the pointer.
    const float half = static_cast<float>(engine.GetScreen().GetWidth()) * 0.5f;
    isRight = !left && input.GetPointerPosition().x >= half;
  } else if (left || right) {
    isRight = !left;
  } else {
    return;
  }
  match->ApplyForce(isRight);
}

}  // namespace game
