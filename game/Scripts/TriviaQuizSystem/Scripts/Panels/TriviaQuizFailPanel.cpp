/*
 * Offers the two ways on after a wrong answer and reports the choice through OnContinue. A true
 * result comes from the first video callback, which also destroys the panel. False comes from the
 * second callback or from Restart, and there the panel leaves itself in place for its listener to
 * deal with.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizFailPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizPage.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"
#include "publisher/ads/AdCallback.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"

namespace PelliquinStudio::TriviaQuizSystem {

void TriviaQuizFailPanel::Awake() {
    if (TextHandler* text = description.Get()) text->SetText(TextHandler::Localized(descriptionText));
}

void TriviaQuizFailPanel::OnEnable() {
    Engine::ListenToClicks(this, true,
                           {{restartButton, &TriviaQuizFailPanel::Restart}, {continueButton, &TriviaQuizFailPanel::Continue}});
    Engine::StartRoutine(this, RebuildLayout());
}

void TriviaQuizFailPanel::OnDisable() {
    Engine::ListenToClicks(this, false,
                           {{restartButton, &TriviaQuizFailPanel::Restart}, {continueButton, &TriviaQuizFailPanel::Continue}});
}

Engine::Routine TriviaQuizFailPanel::RebuildLayout() {
    // The rebuild waits for the next frame instead of running inside OnEnable, so the layouts are
    // measured with the description text already set.
    co_await Engine::NextFrame{};
    RebuildLayouts(layoutGroup);
}

void TriviaQuizFailPanel::Continue() {
    using OrvendellGames::ZelvarModule::AdCallback;
    auto& rewarded = OrvendellGames::ZelvarModule::Zelvar::RewardedVideo();
    if (!rewarded.IsLoaded()) rewarded.Load();
    // A video callback may come after the panel is gone, so both hold a Ref and do nothing once it
    // is empty.
    Engine::Ref<TriviaQuizFailPanel> self(this);
    rewarded.Show(AdCallback(this,
                             [self] {
                                 TriviaQuizFailPanel* panel = self.Get();
                                 if (!panel) return;
                                 // Destruction is only pending after this call, so the panel can
                                 // still raise its event on the next line.
                                 Engine::Destroy(panel->gameObject());
                                 panel->OnContinue.Raise(true);
                             }),
                  AdCallback(this,
                             [self] {
                                 if (TriviaQuizFailPanel* panel = self.Get()) panel->OnContinue.Raise(false);
                             }),
                  std::string(kPlacement));
    PlayMediumHaptic();
}

void TriviaQuizFailPanel::Restart() {
    PlayMediumHaptic();
    // This is the same value an unfinished video gives, so the listener needs one branch for both.
    OnContinue.Raise(false);
}

}  // namespace PelliquinStudio::TriviaQuizSystem
