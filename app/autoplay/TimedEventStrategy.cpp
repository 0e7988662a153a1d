#include "app/autoplay/TimedEventStrategy.h"

#include <vector>

#include "app/autoplay/TapStrategy.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/TimeEvent/Scripts/TimeEventCompletePage.h"
#include "game/TimeEvent/Scripts/TimeEventFailPage.h"
#include "game/TimeEvent/Scripts/TimeEventInfoPanel.h"
#include "game/TimeEvent/Scripts/TimeEventOfferPage.h"
#include "game/TimeEvent/Scripts/TimeEventPanel.h"
#include "game/TimeEvent/Scripts/TimeLevelEventController.h"

namespace App::Autoplay {

namespace {

using namespace PelliquinStudio::Scripts;

// The page in front: the last one made that is not on its way out.
TimeEventPage* FrontPage() {
    const GameManager* hub = GameManager::Instance();
    const UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    const TimeEventPanel* panel = ui ? ui->TimeEventPanel.Get() : nullptr;
    if (!panel) return nullptr;
    TimeEventPage* front = nullptr;
    for (TimeEventPage* page : panel->GetComponentsInChildren<TimeEventPage>())
        if (!page->IsPageDestroyed()) front = page;
    return front;
}

// What the player presses on a page, with the words for the road.
struct Choice {
    CustomButton* button = nullptr;
    const char* what = "";
    bool video = false;
};

Choice ChoiceOn(TimeEventPage* page) {
    if (auto* offer = dynamic_cast<TimeEventOfferPage*>(page)) return {offer->_startButton.Get(), "offer accepted"};
    if (auto* complete = dynamic_cast<TimeEventCompletePage*>(page))
        return {complete->_getRewardWithAdButton.Get(), "reward taken with its video", true};
    if (auto* fail = dynamic_cast<TimeEventFailPage*>(page)) return {fail->_continueButton.Get(), "gave up"};
    if (auto* info = dynamic_cast<TimeEventInfoPanel*>(page)) return {info->_continueButton.Get(), "information closed"};
    return {};
}

}  // namespace

std::optional<std::string> TimedEventStrategy::Act(Engine::InputSimulator& input) {
    TimeEventPage* page = FrontPage();
    if (!page) return std::nullopt;
    const Choice choice = ChoiceOn(page);
    // Only what the player can press there now (the page may still be on its way in).
    const std::optional<std::string> tap = TapStrategy::TapControl(choice.button, input);
    if (!tap) return std::nullopt;
    if (choice.video) _videoFrames = 1;
    return std::string("timed event: ") + choice.what + " (" + *tap + ")";
}

bool TimedEventStrategy::Holds() {
    if (_videoFrames == 0) return false;
    const auto& video = OrvendellGames::ZelvarModule::Zelvar::RewardedVideo();
    // The press lands a frame or two before the page asks for the video.
    const bool pending = _videoFrames < 10 || video.OnWatched() || video.IsShowing();
    if (!pending || ++_videoFrames > kMaxVideoFrames) _videoFrames = 0;
    return _videoFrames > 0;
}

}  // namespace App::Autoplay
