#pragma once
// The rate-the-game panel: a dimmed backdrop, a rounded card with a question and three buttons (rate
// now, later, never) wired to its RatingUI. Built hidden; RatingUI shows it.

namespace engine {
class Node;
}

namespace game {
class RatingUI;
}

namespace content {

/// Adds the "RatingUI" node under `canvas`, its hidden "RatingPanel" and the buttons "RateNowButton",
/// "LaterButton" and "NeverButton" inside it.
game::RatingUI* BuildRatingPanel(engine::Node& canvas);

}  // namespace content
