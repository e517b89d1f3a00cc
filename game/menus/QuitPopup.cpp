/*
 * Hands a confirmed quit to the device service and a dismissal to the menu controller. OK does not
 * close the popup; without a device service it just writes the log line.
 */
#include "game/menus/QuitPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/menus/MenuController.h"

namespace game {

void QuitPopup::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void QuitPopup::OKButtonCallback() {
  engine::Log::Info("Quit asked from the quit popup");
  if (engine::Device* device = engine::Engine::Get().GetService<engine::Device>()) device->RequestQuit();
}

void QuitPopup::BackButtonCallback() {
  if (menuController) menuController->BackButtonCallback("");
}

}  // namespace game
