/*
 * Hands the run's ad settings to the ads module and, when asked, shows one rewarded video after
 * the first load. Read fills the settings from the file, ApplyTo passes them on, and a
 * process-wide flag tells RewardedVideoPending whether that video is still outstanding.
 */
#include "app/boot/AdsSettings.h"

#include <atomic>
#include <memory>
#include <string>

#include "app/boot/SimulationSettings.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/framework/LazyInstance.h"

namespace App {

using OrvendellGames::ZelvarModule::AdCallback;
using OrvendellGames::ZelvarModule::Zelvar;

namespace {
std::atomic<bool> rewardedVideoPending{false};
}  // namespace

bool AdsSettings::RewardedVideoPending() { return rewardedVideoPending; }

void AdsSettings::ApplyTo() const {
    Zelvar::NoAdsOnReady(noAds);
    // Set before the early return, so the flag also turns false when no video is asked for.
    rewardedVideoPending = showRewardedVideoAfterLoad;
    if (!showRewardedVideoAfterLoad) return;
    // Once: the first load shows the video, as a game panel would on the player's choice. The
    // module, which lives for the process, owns the callbacks.
    auto subscription = std::make_shared<Engine::EventToken>();
    *subscription = Zelvar::RewardedVideo().Loaded.Add([subscription] {
        // Add returns the token only after the handler was made, so the handler reads it through
        // the shared pointer. Removing it keeps a second load from showing another video.
        Zelvar::RewardedVideo().Loaded.Remove(*subscription);
        auto owner = OrvendellGames::Tinkwell::detail::LazyInstance<Zelvar>::Weak().lock();
        auto say = [](const char* text) {
            return [text] {
                // Either outcome ends the wait. The text is a string literal, so the captured
                // pointer stays valid after ApplyTo has returned.
                rewardedVideoPending = false;
                Zelvar::Instance().Logger().Info(text);
            };
        };
        Zelvar::Instance().Logger().Info("Desktop run: showing a rewarded video");
        Zelvar::RewardedVideo().Show(AdCallback(owner, say("Desktop run: rewarded video watched, reward granted")),
                                     AdCallback(owner, say("Desktop run: rewarded video aborted")),
                                     std::string("desktop_run"));
    });
}

std::string AdsSettings::Validate() const {
    if (mediation == kSimulated || mediation == kApplovin) return {};
    return "\"mediation\" is \"" + mediation + "\"; it must be \"" + kSimulated + "\" or \"" + kApplovin + "\"";
}

std::string AdsSettings::Read(const std::filesystem::path& simulation, AdsSettings& settings) {
    const std::filesystem::path file = simulation / kFileName;
    std::error_code ec;
    // With the error code this check does not throw; a failed check counts as no file and leaves
    // the settings as passed in.
    return std::filesystem::exists(file, ec) ? SimulationSettings::Load(file, settings) : std::string();
}

}  // namespace App
