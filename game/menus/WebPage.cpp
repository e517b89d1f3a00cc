/*
 * Maps a page to an address compiled in through a macro and passes it to the device service.
 */
#include "game/menus/WebPage.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"

namespace game {

std::string_view WebPageAddress(WebPage page) {
  switch (page) {
    case WebPage::PrivacyPolicy: return RR_PRIVACY_POLICY_URL;
    case WebPage::TermsOfService: return RR_TERMS_URL;
    case WebPage::AdPrivacyPolicy: return RR_AD_PRIVACY_URL;
    case WebPage::StorePage: return RR_RATING_URL;
  }
  return "";
}

bool OpenWebPage(WebPage page) {
  engine::Device* device = engine::Engine::Get().GetService<engine::Device>();
  // Without a device the test stops here and gives false before looking up an address.
  return device && device->OpenUrl(std::string(WebPageAddress(page)));
}

}  // namespace game
