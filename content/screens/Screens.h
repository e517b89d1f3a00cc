#pragma once
// Every screen and popup of the main scene, under "Canvas".

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {
class MenuController;
}

namespace content {

/// Builds the event system that routes taps to the screens (with the click of every press), then every
/// screen in a fixed order, full screens first and popups after them, so a popup always draws over the
/// screen it opens on; fills the stack's `menusList` in the same order.
void BuildScreens(engine::Scene& scene, engine::Node& canvas, game::MenuController& menus);

}  // namespace content
