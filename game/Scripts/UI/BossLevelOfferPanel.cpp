/*
 * Writes the offer's three texts in the active language and switches its video badge. Initialize
 * adds no listener itself: its call to ChangeTextLanguage does, and OnDestroy takes it off.
 */
#include "game/Scripts/UI/BossLevelOfferPanel.h"

#include "game/Scripts/UI/PanelLanguage.h"
#include "game/Tools/TransformTools.h"

namespace PelliquinStudio::Scripts {

void BossLevelOfferPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    ChangeTextLanguage();
}

void BossLevelOfferPanel::ChangeTextLanguage() {
    ListenToLanguage(this, &BossLevelOfferPanel::ChangeTextLanguage, false);
    UIPanel::ChangeTextLanguage();
    // Texts and keys pair up by position, so a new text needs its key at the same place.
    PopulateTexts({_playButtonText.Get(), _noThanksButtonText.Get(), _hardLevelHeaderText.Get()},
                  {kPlayKey, kNoThanksKey, kHeaderKey});
    ListenToLanguage(this, &BossLevelOfferPanel::ChangeTextLanguage, true);
}

void BossLevelOfferPanel::OnDestroy() { ListenToLanguage(this, &BossLevelOfferPanel::ChangeTextLanguage, false); }

void BossLevelOfferPanel::PopulateView(bool isRewardedActive) {
    Tools::TransformTools::SetActive(_rewardedVideoIcon.Get(), isRewardedActive);
}

}  // namespace PelliquinStudio::Scripts
