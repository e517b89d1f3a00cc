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
/// The win picture ("YOU WIN!") or the loss picture ("YOU LOST") over the arena.
game::BaseMenu* BuildEndScreen(engine::Node& canvas);
/// The three rounds side by side, the trophy under them and continue.
game::BaseMenu* BuildTournamentScreen(engine::Node& canvas);
/// The trophy with its rays and sparkles, or the lost panel; look inside, no thanks, continue.
game::BaseMenu* BuildTrophyScreen(engine::Node& canvas);
/// The gem, the "+N" label, and the claim, no-thanks and continue buttons.
game::BaseMenu* BuildDiamondScreen(engine::Node& canvas);
/// The preview, the panel tabs, the rarity pages of slots, the unlock and video buttons, and the
/// preview's stage far below the arena.
game::BaseMenu* BuildCustomizationScreen(engine::Node& canvas);
game::BaseMenu* BuildSettingsScreen(engine::Node& canvas);
game::BaseMenu* BuildNameScreen(engine::Node& canvas);
game::BaseMenu* BuildNotEnoughDiamondsPopup(engine::Node& canvas);
game::BaseMenu* BuildNoAdAvailablePopup(engine::Node& canvas);
game::BaseMenu* BuildRatePopupScreen(engine::Node& canvas);
game::BaseMenu* BuildPersonalizedAdScreen(engine::Node& canvas);
game::BaseMenu* BuildQuitPopup(engine::Node& canvas);
game::BaseMenu* BuildQuitTournamentPopup(engine::Node& canvas);

}  // namespace content::screens
