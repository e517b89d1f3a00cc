#pragma once
// The web pages the screens open: the maker's privacy policy and terms of service, the advertising
// service's privacy policy and the game's store page. Their https addresses are fixed when the game is
// built (CMake cache values RR_PRIVACY_POLICY_URL, RR_TERMS_URL, RR_AD_PRIVACY_URL, RR_RATING_URL), so
// nothing from outside the build can become an address the game opens.

#include <string_view>

namespace game {

enum class WebPage { PrivacyPolicy, TermsOfService, AdPrivacyPolicy, StorePage };

/// The page's configured address.
std::string_view WebPageAddress(WebPage page);
/// Opens the page in the desktop's browser through the device; false when there is no device or it
/// could not open the address (the device logs why).
bool OpenWebPage(WebPage page);

}  // namespace game
