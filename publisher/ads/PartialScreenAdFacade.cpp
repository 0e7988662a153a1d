/*
 * Passes view commands to the service's ad, refusing those that would change nothing, and
 * re-raises what the ad reports. Initialize links the two by giving AdEventForwarding a weak
 * reference to the facade.
 */
#include "publisher/ads/PartialScreenAdFacade.h"

#include "publisher/ads/AdEventForwarding.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/ads/ZelvarUtility.h"

namespace OrvendellGames::ZelvarModule {

bool PartialScreenAdFacade::IsDestroyed() const {
    auto ad = Ad();
    return ad && ad->IsDestroyed();
}

void PartialScreenAdFacade::Initialize() {
    if (!Guard()) return;
    AdEventForwarding::PartialScreen(*Ad(), WeakOf(*this));
}

void PartialScreenAdFacade::Show(const std::optional<std::string>& adTag) {
    if (!Guard()) return;
    if (IsShowing()) return Refuse(" is already showing");
    Ad()->Show(adTag);
}

void PartialScreenAdFacade::Hide() {
    if (!Guard()) return;
    if (!IsShowing()) return Refuse(" is already hidden");
    Ad()->Hide();
}

// Tests for the ad directly instead of through Guard, which lets a view be removed while the
// no-ads switch is on.
void PartialScreenAdFacade::Destroy() {
    auto ad = Ad();
    if (!ad) return;
    if (ad->IsDestroyed()) return Refuse(" is already destroyed");
    ad->Destroy();
}

void PartialScreenAdFacade::HandleLoaded() {
    AdFacade::HandleLoaded();
    auto config = Zelvar::Config();
    // AutoShowAfterLoad points to a config member, so the pointer is tested for null before it is
    // applied to the config.
    if (_profile.AutoShowAfterLoad && config && (*config).*_profile.AutoShowAfterLoad) Show(std::nullopt);
}

void PartialScreenAdFacade::HandleShown(AdDTO::Ptr record) {
    Shown.Raise(record);
    ZelvarUtility::SendAdAction(AdAction::Shown, record);
}

}  // namespace OrvendellGames::ZelvarModule
