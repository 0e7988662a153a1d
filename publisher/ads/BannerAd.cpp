/*
 * Stands between the game and the service's banner, which is looked up again at each call rather
 * than kept. Commands pass Guard and a state test before they reach the ad, except Destroy, which
 * skips Guard. In the other direction, Initialize subscribes to the ad's events, and the handlers
 * raise the facade's own events, drive the load retry and send the ad data on. A load can lead
 * straight to a show when the configuration asks for it.
 */
#include "publisher/ads/BannerAd.h"

#include "publisher/ads/Zelvar.h"
#include "publisher/ads/ZelvarUtility.h"

namespace OrvendellGames::ZelvarModule {
namespace {

Utilities::ILog& Log() { return Zelvar::Instance().Logger(); }
// Returns void so that a command can log and leave in one statement, return Refuse(...).
void Refuse(const char* what) { Log().Info(std::string(BannerAd::kFormatName) + what); }

}  // namespace

std::shared_ptr<IAdPartialScreen> BannerAd::Ad() const {
    auto service = Zelvar::Service();
    return service ? service->Banner() : nullptr;
}

bool BannerAd::Enabled() const {
    if (!Zelvar::Instance().Ready() || Zelvar::NoAds()) return false;
    auto ad = Ad();
    return ad && ad->Enabled();
}
bool BannerAd::IsDestroyed() const {
    auto ad = Ad();
    return ad && ad->IsDestroyed();
}

// True also proves that Ad() is not null at that moment, which is why the commands below use it
// without a test of their own.
bool BannerAd::Guard() const {
    if (Enabled()) return true;
    Refuse(" is disabled");
    return false;
}

// Must run once, while the banner is enabled: a refused call subscribes nothing, and a second one
// would handle each event twice. The handlers hold weak pointers so that the service's ad doesn't
// keep the facade alive. This needs the facade to be owned by a shared_ptr already; otherwise
// weak_from_this is empty and the handlers do nothing.
void BannerAd::Initialize() {
    if (!Guard()) return;
    auto ad = Ad();
    std::weak_ptr<BannerAd> weak = weak_from_this();
    ad->Loaded.Add([weak] {
        if (auto self = weak.lock()) self->HandleLoaded();
    });
    ad->FailedToLoad.Add([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->FailedToLoad.Raise();
        // The retry goes through Load and so through Guard again: if the no-ads switch came on in
        // the meantime, it ends in a log line.
        self->_retry.OnFailedToLoad(Log(), weak, [weak] {
            if (auto s = weak.lock()) s->Load();
        });
    });
    ad->Shown.Add([weak](AdDTO::Ptr record) {
        auto self = weak.lock();
        if (!self) return;
        self->Shown.Raise(record);
        ZelvarUtility::SendAdAction(AdAction::Shown, record);
    });
    ad->Hidden.Add([weak] {
        if (auto self = weak.lock()) self->Hidden.Raise();
    });
    ad->Destroyed.Add([weak] {
        if (auto self = weak.lock()) self->Destroyed.Raise();
    });
    ad->Clicked.Add([weak] {
        if (auto self = weak.lock()) self->Clicked.Raise();
    });
    ad->LoadedStatusChanged.Add([weak] {
        if (auto self = weak.lock()) self->LoadedStatusChanged.Raise();
    });
    ad->AdDataObtained.Add([weak](AdDTO::Ptr record) {
        auto self = weak.lock();
        if (!self) return;
        ZelvarUtility::SendAdData(record);
        self->AdDataObtained.Raise(record);
    });
    ad->RevenueDataObtained.Add([weak](AdDTO::Ptr record, AdRevenueDTO::Ptr revenue) {
        if (auto self = weak.lock()) self->HandleRevenueDataObtained(std::move(record), std::move(revenue));
    });
    ad->ErrorDataObtained.Add([weak](AdDTO::Ptr record, AdErrorDTO::Ptr error) {
        auto self = weak.lock();
        if (!self) return;
        self->ErrorDataObtained.Raise(record, error);
        ZelvarUtility::SendAdErrorData(record, error);
    });
}

void BannerAd::Load() {
    if (!Guard()) return;
    if (IsLoaded()) return Refuse(" is already loaded");
    Ad()->Load();
}

void BannerAd::Show(const std::optional<std::string>& adTag) {
    if (!Guard()) return;
    if (IsShowing()) return Refuse(" is already showing");
    Ad()->Show(adTag);
}

void BannerAd::Hide() {
    if (!Guard()) return;
    if (!IsShowing()) return Refuse(" is already hidden");
    Ad()->Hide();
}

// Skips Guard so that a banner can still be taken down after the no-ads switch has come on.
void BannerAd::Destroy() {
    auto ad = Ad();
    if (!ad) return;
    if (ad->IsDestroyed()) return Refuse(" is already destroyed");
    ad->Destroy();
}

void BannerAd::HandleLoaded() {
    Loaded.Raise();
    // Set back before the automatic show, so that a later failure isn't counted on top of those
    // before this load.
    _retry.Attempt(0);
    auto config = Zelvar::Config();
    if (config && config->AutoShowBannerAfterLoad) Show(std::nullopt);
}

void BannerAd::HandleRevenueDataObtained(AdDTO::Ptr record, AdRevenueDTO::Ptr revenue) {
    RevenueDataObtained.Raise(record, revenue);
    // Counted before the configuration test, so 4 becomes 5 even when there are no lists to report
    // with.
    Zelvar::BannerImpressionCount(Zelvar::BannerImpressionCount() + 1);
    auto config = Zelvar::Config();
    if (!config) return;
    ZelvarUtility::ProcessAndSendRevenueData(AdFormat::Banner, record, revenue, config->BannerEcpmEventThresholds,
                                             config->BannerCumulativeRevenueEventThresholds,
                                             config->CustomBannerRevenueEventsToFirebase);
}

}  // namespace OrvendellGames::ZelvarModule
