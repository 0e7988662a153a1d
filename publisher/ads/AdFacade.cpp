/*
 * Stands between the game's calls and the service's ad: Load passes the guards before it reaches
 * that ad, and the ad's events come back through the Handle methods. A failed load goes to the
 * retry, which calls Load again later, and a successful one clears the count.
 */
#include "publisher/ads/AdFacade.h"

#include "publisher/ads/Zelvar.h"
#include "publisher/ads/ZelvarUtility.h"

namespace OrvendellGames::ZelvarModule {
namespace {

Utilities::ILog& Log() { return Zelvar::Instance().Logger(); }

}  // namespace

template <class TAd>
bool AdFacade<TAd>::Enabled() const {
    if (!Zelvar::Instance().Ready() || (_obeysNoAds && Zelvar::NoAds())) return false;
    auto ad = Ad();
    return ad && ad->Enabled();
}

template <class TAd>
void AdFacade<TAd>::Refuse(const char* what) const {
    Log().Info(std::string(_formatName) + what);
}

template <class TAd>
bool AdFacade<TAd>::Guard() const {
    if (Enabled()) return true;
    Refuse(" is disabled");
    return false;
}

template <class TAd>
void AdFacade<TAd>::Load() {
    if (!Guard()) return;
    if (IsLoaded()) return Refuse(" is already loaded");
    // Guard has just found a non-null ad through Enabled, so the result is used without a test.
    Ad()->Load();
}

template <class TAd>
void AdFacade<TAd>::HandleLoaded() {
    this->Loaded.Raise();
    // Reset after the event, so a listener to Loaded can still read how many failures came before.
    _retry.Attempt(0);
}

template <class TAd>
void AdFacade<TAd>::HandleFailedToLoad() {
    this->FailedToLoad.Raise();
    std::weak_ptr<AdFacade> weak = this->weak_from_this();
    // The weak pointer serves as the owner and inside the callback, so a pending wait does not
    // keep the facade alive. The retry goes through Load, so it is refused if the ad is disabled
    // or loaded by then.
    _retry.OnFailedToLoad(Log(), weak, [weak] {
        if (auto self = weak.lock()) self->Load();
    });
}

template <class TAd>
void AdFacade<TAd>::HandleAdDataObtained(AdDTO::Ptr record) {
    ZelvarUtility::SendAdData(record);
    this->AdDataObtained.Raise(record);
}

template <class TAd>
void AdFacade<TAd>::HandleErrorDataObtained(AdDTO::Ptr record, AdErrorDTO::Ptr error) {
    this->ErrorDataObtained.Raise(record, error);
    ZelvarUtility::SendAdErrorData(record, error);
}

template <class TAd>
void AdFacade<TAd>::HandleRevenueDataObtained(AdDTO::Ptr record, AdRevenueDTO::Ptr revenue) {
    this->RevenueDataObtained.Raise(record, revenue);
    _revenue.Report(record, revenue);
}

// The member definitions are in this source file and the header declares these two instantiations
// extern, so a facade over another ad type needs its own pair of lines.
template class AdFacade<IAdFullScreen>;
template class AdFacade<IAdPartialScreen>;

}  // namespace OrvendellGames::ZelvarModule
