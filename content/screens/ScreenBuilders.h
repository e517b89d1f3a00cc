#pragma once
// The builder of each screen, one file each; BuildScreens calls them in order. Each makes its root under
// the canvas with the screen's component and returns that component.

namespace engine {
class Node;
}

namespace game {
class BaseMenu;
}

namespace content::screens {

game::BaseMenu* BuildMainMenuScreen(engine::Node& canvas);
game::BaseMenu* BuildSettingsScreen(engine::Node& canvas);
game::BaseMenu* BuildNameScreen(engine::Node& canvas);
game::BaseMenu* BuildNotEnoughDiamondsPopup(engine::Node& canvas);
game::BaseMenu* BuildNoAdAvailablePopup(engine::Node& canvas);
game::BaseMenu* BuildRatePopupScreen(engine::Node& canvas);
game::BaseMenu* BuildPersonalizedAdScreen(engine::Node& canvas);
game::BaseMenu* BuildQuitPopup(engine::Node& canvas);
game::BaseMenu* BuildQuitTournamentPopup(engine::Node& canvas);

}  // namespace content::screens
