#pragma once
// The pictures of the screens, painted on the CPU into textures when first drawn: the gem and the cup
// of the counters, the symbols of the round buttons, the pointing hand, stars, the padlock of what is
// still locked and the shine strip.
// Every icon is square, drawn on a transparent background with a dark outline so it reads over any
// colour.

#include <memory>

#include "engine/render/Texture.h"

namespace content::screens {

enum class Icon {
  Diamond,      // a cut gem, the diamond balance
  Trophy,       // a gold cup, the gold trophies
  Cog,          // settings
  Back,         // an arrow pointing left
  Close,        // a cross
  Sound,        // a speaker with waves
  Mute,         // a speaker crossed out
  Vibration,    // a buzzing phone
  NoVibration,  // the phone struck through
  Shield,       // privacy
  Document,     // terms of service
  Pencil,       // edit the name
  Jersey,       // customization
  Hand,         // a hand pointing to the right
  Star,         // a gold star
  Ball,         // a basketball
  NoVideo,      // a screen with a play mark, struck through
  Exit,         // a door with an arrow out
  Replay,       // a turning arrow round a play mark, the instant replay
  Motion,       // a ball with speed lines behind it, the screen's motion
  Lock,         // a gold padlock, shut
  Video,        // a screen with a play mark
  Clock,        // a clock face, for something that comes back later
};

/// A texture of the icon's picture, painted when it is first drawn (a hidden screen costs nothing).
std::shared_ptr<engine::Texture> IconTexture(Icon icon);
/// A soft white band slanted like a glint, transparent at both sides; a ShineLine sweeps it across a
/// button face.
std::shared_ptr<engine::Texture> ShineTexture();
/// A small round red marker with a white rim: something new behind a button.
std::shared_ptr<engine::Texture> RedDotTexture();

}  // namespace content::screens
