#pragma once
// The drawn pictures of the screens around a match, painted on first use: the win and loss pictures
// of the end screen, the three trophies, the bracket's cross, the trophy's sparkle and light rays,
// the unknown opponent's face and the claim button's two faces, and the customization screen's unknown
// hoop, preview backdrops, a slot's glow and the soft shadow under a previewed character.

#include <memory>

#include "engine/render/Texture.h"

namespace content {

enum class TrophyKind { Gold, Silver, Bronze };

/// A gold cup in a burst of rays with stars and confetti around it.
std::shared_ptr<engine::Texture> WinPicture();
/// A dazed ball with a bandage under a little rain cloud, on a cool glow: cheerful in defeat.
std::shared_ptr<engine::Texture> LossPicture();
/// A trophy cup of that metal with a star on it.
std::shared_ptr<engine::Texture> TrophyPicture(TrophyKind kind);
/// A red brush-stroke cross.
std::shared_ptr<engine::Texture> CrossPicture();
/// A four-pointed sparkle, white with a warm core.
std::shared_ptr<engine::Texture> SparklePicture();
/// A fan of soft light rays from the centre.
std::shared_ptr<engine::Texture> ShinePicture();
/// The face of an opponent not met yet: a dim silhouette with a question mark.
std::shared_ptr<engine::Texture> UnknownFacePicture();
/// A hoop not unlocked yet: a dim backboard, ring and net with a question mark, a match for the face.
std::shared_ptr<engine::Texture> UnknownHoopPicture();
/// The preview's backdrop: a spotlight from above onto a round stage, warm orange behind characters
/// or teal behind hoops.
std::shared_ptr<engine::Texture> SpotlightPicture(bool hoops);
/// A golden rim with a warm glow around it, to lay over a grid slot a little larger than it.
std::shared_ptr<engine::Texture> SlotGlowPicture();
/// A soft dark ellipse fading out at its edge: the shadow a previewed character stands on.
std::shared_ptr<engine::Texture> FloorShadowPicture();
/// A cut gem in cyan and blue, for the diamond counters and the reward screen.
std::shared_ptr<engine::Texture> DiamondPicture();
/// The claim button's face: a rounded teal (x2) or gold (x5) body with a play mark.
std::shared_ptr<engine::Texture> ClaimButtonPicture(bool fiveFold);

}  // namespace content
