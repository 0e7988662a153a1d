/*
 * Drives one medium-rectangle view of the mediation client. Load, Show, Hide and Destroy pass the
 * request to the client under the unit id the settings give at that moment, then have the base
 * class mark the new state. The callbacks at the end log what arrived and hand loads, failures and
 * revenue back to the base.
 */
#include "publisher/ads-applovin/MrecAd.h"

#include "publisher/ads-applovin/ApplovinMediationService.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

using Platform::Sdk::MaxAdInfo;
using Platform::Sdk::MaxErrorInfo;
using Platform::Sdk::MaxViewFormat;

Platform::Sdk::Applovin& Client() { return Platform::Sdk::Applovin::Instance(); }
Utilities::ILog& Log() { return ApplovinMediationService::Instance().Logger(); }

}  // namespace

MrecAd::MrecAd() : ExtraParameters(AdRecords::DeviceParameters()) {}

std::string MrecAd::UnitId() { return ApplovinMediationService::Instance().ServiceConfig().MrecID(); }

bool MrecAd::Enabled() const { return !UnitId().empty(); }

void MrecAd::Initialize() { Subscribe(MaxViewFormat::Mrec, nullptr); }

void MrecAd::Load() {
    if (!MayLoad()) return;
    // Read once, so the record, the view and its custom data all name the same unit.
    const std::string unit = UnitId();
    // An empty id ends here, before a record is started or the ad is marked as loading.
    if (unit.empty()) {
        Log().Error("Mrec ID is invalid");
        return;
    }
    StartRecords(unit, kFormat);
    Client().CreateView(MaxViewFormat::Mrec, unit, kCentered);
    // Set after CreateView, on the view just made for this unit; later changes to ExtraParameters
    // reach the client at the next Load.
    Client().SetViewCustomData(MaxViewFormat::Mrec, unit, AdRecords::CustomData(ExtraParameters));
    MarkLoading();
}

void MrecAd::Show(const std::optional<std::string>& adTag) {
    const std::string unit = UnitId();
    // The placement goes in before the view is shown. A missing or empty tag sends none.
    if (adTag && !adTag->empty()) Client().SetViewPlacement(MaxViewFormat::Mrec, unit, *adTag);
    Client().ShowView(MaxViewFormat::Mrec, unit);
    MarkShown();
}

void MrecAd::Hide() {
    Client().HideView(MaxViewFormat::Mrec, UnitId());
    MarkHidden();
}

void MrecAd::Destroy() {
    Client().DestroyView(MaxViewFormat::Mrec, UnitId());
    MarkDestroyed();
}

void MrecAd::OnViewLoaded(const std::string& adUnitId, const MaxAdInfo& info) {
    Log().Debug("OnMrecAdLoaded: " + adUnitId);
    Log().Debug(info.ToString());
    TakeLoaded(info);
}

void MrecAd::OnViewLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error) {
    Log().Error("OnMrecAdLoadFailed: " + adUnitId);
    Log().Error(error.ToString());
    TakeLoadFailed(error);
}

void MrecAd::OnViewClicked(const std::string& adUnitId) {
    Log().Debug("OnMrecAdClicked: " + adUnitId);
    Clicked.Raise();
}

void MrecAd::OnViewRevenuePaid(const std::string& adUnitId, const MaxAdInfo& info) {
    Log().Debug("OnMrecAdRevenuePaid: " + adUnitId);
    TakeRevenue(info, false);
}

void MrecAd::OnViewExpanded(const std::string& adUnitId) { Log().Debug("OnMrecAdExpanded: " + adUnitId); }

void MrecAd::OnViewCollapsed(const std::string& adUnitId) { Log().Debug("OnMrecAdCollapsed: " + adUnitId); }

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
