#pragma once
// The desktop rewarded video's film: a full-screen overlay under the canvas.

namespace engine {
class Node;
}

namespace game {
class RewardedVideoOverlay;
}

namespace content {

/// The node "RewardedVideo" under `canvas`, hidden until a video plays: glowing rays behind the
/// promoted item's picture, its name and rarity, a countdown to the reward, a progress bar and a
/// close button. Build it after the screens, so it covers them.
game::RewardedVideoOverlay* BuildRewardedVideoOverlay(engine::Node& canvas);

}  // namespace content
