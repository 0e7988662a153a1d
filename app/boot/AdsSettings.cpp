#include "app/boot/AdsSettings.h"

#include <memory>
#include <string>

#include "app/boot/SimulationSettings.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/framework/LazyInstance.h"

namespace App {

using OrvendellGames::ZelvarModule::AdCallback;
using OrvendellGames::ZelvarModule::Zelvar;

void AdsSettings::ApplyTo() const {
    Zelvar::NoAdsOnReady(noAds);
    if (!showRewardedVideoAfterLoad) return;
    // Once: the first load shows the video, as a game panel would on the player's choice. The
    // module, which lives for the process, owns the callbacks.
    auto subscription = std::make_shared<Engine::EventToken>();
    *subscription = Zelvar::RewardedVideo().Loaded.Add([subscription] {
        Zelvar::RewardedVideo().Loaded.Remove(*subscription);
        auto owner = OrvendellGames::Tinkwell::detail::LazyInstance<Zelvar>::Weak().lock();
        auto say = [](const char* text) { return [text] { Zelvar::Instance().Logger().Info(text); }; };
        Zelvar::Instance().Logger().Info("Desktop run: showing a rewarded video");
        Zelvar::RewardedVideo().Show(AdCallback(owner, say("Desktop run: rewarded video watched, reward granted")),
                                     AdCallback(owner, say("Desktop run: rewarded video aborted")),
                                     std::string("desktop_run"));
    });
}

std::string AdsSettings::Apply(const std::filesystem::path& simulation) {
    const std::filesystem::path file = simulation / kFileName;
    std::error_code ec;
    AdsSettings settings;
    if (std::filesystem::exists(file, ec))
        if (std::string problem = SimulationSettings::Load(file, settings); !problem.empty()) return problem;
    settings.ApplyTo();
    return {};
}

}  // namespace App
