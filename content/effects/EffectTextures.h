#pragma once
// Small pictures the match effects are drawn with, generated on the CPU (so they exist headless).

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace content {

/// A looping flip-book of a stylised flame: `count` pictures of `width` × `height`, banded from a white
/// core through yellow and orange to a red rim, with tongues that rise and sway; the last picture leads
/// back into the first.
std::vector<std::shared_ptr<engine::Texture>> FlameFrames(int count, int width = 96, int height = 144);
/// A confetti scrap: a white card with rounded corners and a soft crease, tinted by the particle.
std::shared_ptr<engine::Texture> ConfettiTexture();
/// A four-pointed glint with a soft core, white.
std::shared_ptr<engine::Texture> SparkleTexture();
/// A soft round glow with `rays` faint spokes, white; for the diamond's shines.
std::shared_ptr<engine::Texture> RayGlowTexture(int rays);

}  // namespace content
