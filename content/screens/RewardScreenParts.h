#pragma once
// The pieces the tournament loop's screens are made of, in the screens' one look: a dimmed root over
// the arena, boxes placed from the screen's centre, labels with a dark outline, rounded panels with
// soft shadows, big buttons that press down, and the diamond and trophy counters.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {
class Button;
class Image;
class Node;
class Scene;
class Text;
class Texture;
}  // namespace engine

namespace content::parts {

inline constexpr glm::vec4 ORANGE{1.0f, 0.56f, 0.14f, 1};
inline constexpr glm::vec4 ORANGE_DARK{0.86f, 0.36f, 0.04f, 1};
inline constexpr glm::vec4 TEAL{0.12f, 0.78f, 0.74f, 1};
inline constexpr glm::vec4 TEAL_DARK{0.03f, 0.5f, 0.52f, 1};
inline constexpr glm::vec4 NAVY{0.07f, 0.1f, 0.24f, 0.94f};
inline constexpr glm::vec4 WHITE{1, 1, 1, 1};
inline constexpr glm::vec4 GOLD{1.0f, 0.84f, 0.3f, 1};
inline constexpr glm::vec4 CYAN{0.5f, 0.93f, 1.0f, 1};

/// A screen's root node under `canvas`: it fills the screen, with a dimming backdrop of that opacity
/// over the arena (0: none) that also keeps presses from the arena.
engine::Node* Root(engine::Scene& scene, engine::Node& canvas, const char* name, float dim);
/// A child element `size` units large whose centre sits `offset` units from `anchor` (0..1 of the
/// parent); the offset is its local position, so the entry animation slides it along it.
engine::Node* Box(engine::Scene& scene, engine::Node& parent, const char* name, glm::vec2 anchor,
                  glm::vec2 size, glm::vec2 offset = {0, 0});
/// A centred label filling the node, white text with the dark outline.
engine::Text* Label(engine::Node& node, const std::string& text, float size, const glm::vec4& colour = WHITE);
/// A rounded panel with a soft shadow.
engine::Image* Panel(engine::Node& node, const glm::vec4& colour, float radius, float shadow = 10);
/// A picture filling the node that lets presses through.
engine::Image* Picture(engine::Node& node, std::shared_ptr<engine::Texture> texture);

struct ButtonParts {
  engine::Node* node = nullptr;
  engine::Button* button = nullptr;
  engine::Text* label = nullptr;
};
/// A big rounded button with a darker lip under it and its label; `onClick` runs on release.
ButtonParts MakeButton(engine::Scene& scene, engine::Node& parent, const char* name, glm::vec2 anchor,
                       glm::vec2 size, glm::vec2 offset, const std::string& text, const glm::vec4& colour,
                       const glm::vec4& lip, std::function<void()> onClick);
/// A quiet text button (no thanks).
ButtonParts MakeTextButton(engine::Scene& scene, engine::Node& parent, const char* name, glm::vec2 anchor,
                           glm::vec2 offset, const std::string& text, std::function<void()> onClick);

/// A counter pill at the top of a screen: an icon and a value label.
struct Counter {
  engine::Node* node = nullptr;
  engine::Text* value = nullptr;
};
Counter MakeCounter(engine::Scene& scene, engine::Node& parent, const char* name, float x,
                    std::shared_ptr<engine::Texture> icon);

}  // namespace content::parts
