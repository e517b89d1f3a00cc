#pragma once
// The drawn pictures of the screens around a match, painted on first use: the win and loss pictures
// of the end screen, the three trophies, the bracket's cross, the trophy's sparkle and light rays,
// the unknown opponent's face and the claim button's two faces.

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
/// A cut gem in cyan and blue, for the diamond counters and the reward screen.
std::shared_ptr<engine::Texture> DiamondPicture();
/// The claim button's face: a rounded teal (x2) or gold (x5) body with a play mark.
std::shared_ptr<engine::Texture> ClaimButtonPicture(bool fiveFold);

}  // namespace content
