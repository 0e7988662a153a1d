#include "publisher/ads/PartialScreenAdFacade.h"

#include "publisher/ads/Zelvar.h"
#include "publisher/ads/ZelvarUtility.h"

namespace OrvendellGames::ZelvarModule {
namespace {

Utilities::ILog& Log() { return Zelvar::Instance().Logger(); }

}  // namespace

bool PartialScreenAdFacade::Enabled() const {
    if (!Zelvar::Instance().Ready() || Zelvar::NoAds()) return false;
    auto ad = Ad();
    return ad && ad->Enabled();
}
bool PartialScreenAdFacade::IsDestroyed() const {
    auto ad = Ad();
    return ad && ad->IsDestroyed();
}

void PartialScreenAdFacade::Refuse(const char* what) const { Log().Info(std::string(_profile.FormatName) + what); }

bool PartialScreenAdFacade::Guard() const {
    if (Enabled()) return true;
    Refuse(" is disabled");
    return false;
}

void PartialScreenAdFacade::Initialize() {
    if (!Guard()) return;
    auto ad = Ad();
    std::weak_ptr<PartialScreenAdFacade> weak = weak_from_this();
    ad->Loaded.Add([weak] {
        if (auto self = weak.lock()) self->HandleLoaded();
    });
    ad->FailedToLoad.Add([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->FailedToLoad.Raise();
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

void PartialScreenAdFacade::Load() {
    if (!Guard()) return;
    if (IsLoaded()) return Refuse(" is already loaded");
    Ad()->Load();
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

void PartialScreenAdFacade::Destroy() {
    auto ad = Ad();
    if (!ad) return;
    if (ad->IsDestroyed()) return Refuse(" is already destroyed");
    ad->Destroy();
}

void PartialScreenAdFacade::HandleLoaded() {
    Loaded.Raise();
    _retry.Attempt(0);
    auto config = Zelvar::Config();
    if (_profile.AutoShowAfterLoad && config && (*config).*_profile.AutoShowAfterLoad) Show(std::nullopt);
}

void PartialScreenAdFacade::HandleRevenueDataObtained(AdDTO::Ptr record, AdRevenueDTO::Ptr revenue) {
    RevenueDataObtained.Raise(record, revenue);
    _profile.Revenue.Report(record, revenue);
}

}  // namespace OrvendellGames::ZelvarModule
