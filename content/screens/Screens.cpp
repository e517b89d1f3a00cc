/*
 * Creates the input node with its two components, then walks a table of plain function pointers
 * with one signature, passing each the same canvas and collecting the menu it returns.
 */
#include "content/screens/Screens.h"

#include "content/screens/ScreenBuilders.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/ButtonEventDetector.h"
#include "game/menus/MenuController.h"

namespace content {

void BuildScreens(engine::Scene& scene, engine::Node& canvas, game::MenuController& menus) {
  engine::Node* events = scene.CreateNode("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->AddComponent<game::ButtonEventDetector>();

  using Builder = game::BaseMenu* (*)(engine::Node&);
  // Later screens draw over earlier ones: the popups come last, the consent question after the
  // settings it opens over.
  const Builder builders[] = {
      screens::BuildMainMenuScreen,
      screens::BuildEndScreen,
      screens::BuildTournamentScreen,
      screens::BuildTrophyScreen,
      screens::BuildDiamondScreen,
      screens::BuildCustomizationScreen,
      screens::BuildSettingsScreen,
      screens::BuildNameScreen,
      screens::BuildNotEnoughDiamondsPopup,
      screens::BuildNoAdAvailablePopup,
      screens::BuildRatePopupScreen,
      screens::BuildPersonalizedAdScreen,
      screens::BuildQuitPopup,
      screens::BuildQuitTournamentPopup,
  };
  // Each build adds its nodes to the canvas as it runs, so moving a table entry changes both what
  // its screen draws over and its index in menusList. Entries are appended, so calling this
  // function twice would build a second set.
  for (Builder build : builders) menus.menusList.push_back(build(canvas));
}

}  // namespace content
