#pragma once
// How the privacy texts are shown: in the game's own popup, or as web pages in the browser.
#include "engine/core/Reflect.h"

namespace OrvendellGames::PrivacyPolicyPopup {

enum class RedirectMode { InGamePopup = 0, OpenWebpage = 1 };

}  // namespace OrvendellGames::PrivacyPolicyPopup

PQ_ENUM_NAMES(OrvendellGames::PrivacyPolicyPopup::RedirectMode, {"InGamePopup", 0}, {"OpenWebpage", 1});
