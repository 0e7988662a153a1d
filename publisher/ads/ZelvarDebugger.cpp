#include "publisher/ads/ZelvarDebugger.h"

#include <algorithm>
#include <vector>

#include "engine/text/DateFormat.h"
#include "publisher/ads/AppOpenAd.h"
#include "publisher/ads/BannerAd.h"
#include "publisher/ads/InterstitialAd.h"
#include "publisher/ads/MrecAd.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::ZelvarModule {

// One format's block of the optional part. Labels are made from the two prefixes, priorities from
// the base; an offset of 0 or an absent setting leaves the row out.
struct DebuggerBlock {
    const char* Prefix;  // state, record and button labels ("" for app open)
    const char* Name;    // retry, setting and threshold labels
    int Base;
    int AutoLoadAt, SecondAt, FirstCapAt, ShowCapAt, LoadingAt;
    IAd& (*Ad)();
    IAdLoadRetryHandler& (*Retry)();
    IAdCapHandler* (*Cap)();          // none for an uncapped format
    IAdPartialScreen* (*Partial)();   // none for a full-screen format
    void (*Show)();
    const char* SecondLabel;
    bool ZelvarConfig::*AutoLoadAfterInit;
    bool ZelvarConfig::*Second;
    int32_t ZelvarConfig::*FirstShowCap;
    int32_t ZelvarConfig::*ShowCap;
    std::vector<int32_t> ZelvarConfig::*EcpmThresholds;
    std::vector<int32_t> ZelvarConfig::*CumulativeRevenueThresholds;
};

namespace {

using Utilities::CompositeFormat;

Utilities::ILog& Log() { return Zelvar::Instance().Logger(); }

std::weak_ptr<ZelvarDebugger> Self() { return Tinkwell::detail::LazyInstance<ZelvarDebugger>::Weak(); }

// "100,500,1000"; empty for an empty list.
std::string Join(const std::vector<int32_t>& list) {
    std::string text;
    for (int32_t value : list) text = text.empty() ? std::to_string(value) : text + "," + std::to_string(value);
    return text;
}

template <class F>
auto FromConfig(F read) {
    return [read] {
        auto config = Zelvar::Config();
        return config ? read(*config) : decltype(read(*config)){};
    };
}

void ShowRewardedVideo() {
    // The module lives for the process; its instance owns the pair.
    auto owner = Tinkwell::detail::LazyInstance<Zelvar>::Weak().lock();
    Zelvar::RewardedVideo().Show(AdCallback(owner, [] { Log().Info("Rewarded Video watched"); }),
                                 AdCallback(owner, [] { Log().Info("Rewarded Video aborted"); }),
                                 ZelvarDebugger::TestTag());
}

const std::array<DebuggerBlock, ZelvarDebugger::kFormats> kBlocks{{
    {"Banner", "Banner", 100, 1, 2, 0, 0, 3, []() -> IAd& { return Zelvar::Banner(); },
     []() -> IAdLoadRetryHandler& { return Zelvar::Banner(); }, nullptr,
     []() -> IAdPartialScreen* { return &Zelvar::Banner(); }, [] { Zelvar::Banner().Show(ZelvarDebugger::TestTag()); },
     "AutoShowBannerAfterLoad", &ZelvarConfig::AutoLoadBannerAfterInit, &ZelvarConfig::AutoShowBannerAfterLoad,
     nullptr, nullptr, &ZelvarConfig::BannerEcpmEventThresholds, &ZelvarConfig::BannerCumulativeRevenueEventThresholds},
    {"Interstitial", "Interstitial", 200, 1, 2, 3, 4, 6, []() -> IAd& { return Zelvar::Interstitial(); },
     []() -> IAdLoadRetryHandler& { return Zelvar::Interstitial(); },
     []() -> IAdCapHandler* { return &Zelvar::Interstitial(); }, nullptr,
     [] { Zelvar::Interstitial().Show(ZelvarDebugger::TestTag()); }, "AutoLoadInterstitialAfterClose",
     &ZelvarConfig::AutoLoadInterstitialAfterInit, &ZelvarConfig::AutoLoadInterstitialAfterClose,
     &ZelvarConfig::FirstInterstitialShowCap, &ZelvarConfig::InterstitialShowCap,
     &ZelvarConfig::InterstitialEcpmEventThresholds, &ZelvarConfig::InterstitialCumulativeRevenueEventThresholds},
    {"RewardedVideo", "RewardedVideo", 300, 1, 2, 0, 0, 3, []() -> IAd& { return Zelvar::RewardedVideo(); },
     []() -> IAdLoadRetryHandler& { return Zelvar::RewardedVideo(); }, nullptr, nullptr, &ShowRewardedVideo,
     "AutoLoadRewardedVideoAfterClose", &ZelvarConfig::AutoLoadRewardedVideoAfterInit,
     &ZelvarConfig::AutoLoadRewardedVideoAfterClose, nullptr, nullptr, &ZelvarConfig::RewardedVideoEcpmEventThresholds,
     &ZelvarConfig::RewardedVideoCumulativeRevenueEventThresholds},
    {"", "AppOpen", 400, 2, 3, 4, 5, 6, []() -> IAd& { return Zelvar::AppOpen(); },
     []() -> IAdLoadRetryHandler& { return Zelvar::AppOpen(); }, []() -> IAdCapHandler* { return &Zelvar::AppOpen(); },
     nullptr, [] { Zelvar::AppOpen().Show(ZelvarDebugger::TestTag()); }, "AutoLoadAppOpenAfterClose",
     &ZelvarConfig::AutoLoadAppOpenAfterInit, &ZelvarConfig::AutoLoadAppOpenAfterClose,
     &ZelvarConfig::FirstAppOpenShowCap, &ZelvarConfig::AppOpenShowCap, &ZelvarConfig::AppOpenEcpmEventThresholds,
     &ZelvarConfig::AppOpenCumulativeRevenueEventThresholds},
    {"Mrec", "Mrec", 500, 1, 0, 0, 0, 3, []() -> IAd& { return Zelvar::Mrec(); },
     []() -> IAdLoadRetryHandler& { return Zelvar::Mrec(); }, nullptr, []() -> IAdPartialScreen* { return &Zelvar::Mrec(); },
     [] { Zelvar::Mrec().Show(ZelvarDebugger::TestTag()); }, nullptr, &ZelvarConfig::AutoLoadMrecAfterInit, nullptr,
     nullptr, nullptr, &ZelvarConfig::MrecEcpmEventThresholds, &ZelvarConfig::MrecCumulativeRevenueEventThresholds},
}};

}  // namespace

void ZelvarDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    if (auto service = Zelvar::Service()) {
        std::weak_ptr<IMediationService<>> weak = service;
        AddRequiredView(Utilities::TypeName::Of(typeid(*service)), [weak] {
            auto s = weak.lock();
            return s && s->Ready();
        }, {}, kLowest + 5);
    }
    AddRequiredView("NoAds", [] { return Zelvar::NoAds(); }, {}, kLowest + 6);

    for (size_t i = 0; i < kFormats; ++i) {
        kBlocks[i].Ad().AdDataObtained.Add([i](AdDTO::Ptr record) {
            if (auto self = Self().lock()) self->_dtos[i] = std::move(record);
        });
    }
    for (size_t i = 0; i < kFormats; ++i) {
        kBlocks[i].Ad().RevenueDataObtained.Add([i](AdDTO::Ptr, AdRevenueDTO::Ptr revenue) {
            if (auto self = Self().lock()) self->_revenueDtos[i] = std::move(revenue);
        });
    }
}

void ZelvarDebugger::InitializeOptionalParameters() {
    AddOptionalButton("OpenDebugMenu", [] { Zelvar::OpenDebugMenu(); }, 1);
    for (size_t i = 0; i < kFormats; ++i) AddBlock(i, kBlocks[i]);
    AddGeneralBlock();
}

void ZelvarDebugger::AddBlock(size_t index, const DebuggerBlock& b) {
    const std::string prefix = b.Prefix;
    const std::string name = b.Name;
    const int base = b.Base;
    auto ad = b.Ad;
    AddOptionalView(name + "RetryAttempt", [retry = b.Retry] { return retry().RetryAttempt(); }, {}, base);
    AddOptionalView("AutoLoad" + name + "AfterInit", FromConfig([m = b.AutoLoadAfterInit](const ZelvarConfig& c) {
                        return c.*m;
                    }), {}, base + b.AutoLoadAt);
    if (b.Second)
        AddOptionalView(b.SecondLabel, FromConfig([m = b.Second](const ZelvarConfig& c) { return c.*m; }), {},
                        base + b.SecondAt);
    if (b.FirstShowCap)
        AddOptionalView("First" + name + "ShowCap",
                        FromConfig([m = b.FirstShowCap](const ZelvarConfig& c) { return c.*m; }), {}, base + b.FirstCapAt);
    if (b.ShowCap)
        AddOptionalView(name + "ShowCap", FromConfig([m = b.ShowCap](const ZelvarConfig& c) { return c.*m; }), {},
                        base + b.ShowCapAt);
    AddOptionalView(prefix + "IsLoading", [ad] { return ad().IsLoading(); }, {}, base + b.LoadingAt);
    AddOptionalView(prefix + "IsLoaded", [ad] { return ad().IsLoaded(); }, {}, base + b.LoadingAt + 1);
    AddOptionalView(prefix + "IsShowing", [ad] { return ad().IsShowing(); }, {}, base + b.LoadingAt + 2);
    if (auto cap = b.Cap) {
        AddOptionalView(prefix + "IsCapped", [cap] { return cap()->Cooldown() > 0; }, {}, base + b.LoadingAt + 3);
        AddOptionalView(prefix + "Cooldown", [cap] { return static_cast<float>(std::max(0.0, cap()->Cooldown())); },
                        {}, base + b.LoadingAt + 4);
        AddOptionalView(prefix + "NextShowTime",
                        [cap] { return Engine::DateFormat::Format(cap()->NextShowTime(), "G"); }, {},
                        base + b.LoadingAt + 5);
    }
    AddRecordViews(index, b);
    AddOptionalView(name + "EcpmEventThresholds",
                    FromConfig([m = b.EcpmThresholds](const ZelvarConfig& c) { return Join(c.*m); }), {}, base + 49);
    AddOptionalView(name + "CumulativeRevenueEventThresholds",
                    FromConfig([m = b.CumulativeRevenueThresholds](const ZelvarConfig& c) { return Join(c.*m); }), {},
                    base + 50);
    AddOptionalButton(prefix + "Load", [ad] { ad().Load(); }, base + 60);
    AddOptionalButton(prefix + "Show", b.Show, base + 61);
    if (auto partial = b.Partial) {
        AddOptionalButton(prefix + "Hide", [partial] { partial()->Hide(); }, base + 62);
        AddOptionalButton(prefix + "Destroy", [partial] { partial()->Destroy(); }, base + 63);
    }
}

void ZelvarDebugger::AddRecordViews(size_t index, const DebuggerBlock& b) {
    const std::string prefix = b.Prefix;
    const int at = b.Base + 40;
    // Empty until the facade has raised a record.
    auto fromAd = [index](std::string (*read)(const AdDTO&)) {
        return [index, read] {
            auto self = Self().lock();
            return self && self->_dtos[index] ? read(*self->_dtos[index]) : std::string();
        };
    };
    auto fromRevenue = [index](std::string (*read)(const AdRevenueDTO&)) {
        return [index, read] {
            auto self = Self().lock();
            return self && self->_revenueDtos[index] ? read(*self->_revenueDtos[index]) : std::string();
        };
    };
    AddOptionalView(prefix + "Source", fromAd([](const AdDTO& d) { return d.Source; }), {}, at);
    AddOptionalView(prefix + "Revenue",
                    fromRevenue([](const AdRevenueDTO& r) { return CompositeFormat::Number(r.Revenue()); }), {}, at + 1);
    AddOptionalView(prefix + "LoadingDuration",
                    fromAd([](const AdDTO& d) { return CompositeFormat::Number(d.LoadingDuration()); }), {}, at + 2);
    AddOptionalView(prefix + "WaterfallLatency",
                    fromAd([](const AdDTO& d) { return std::to_string(d.WaterfallLatency); }), {}, at + 3);
    AddOptionalView(prefix + "Id", fromAd([](const AdDTO& d) { return d.Id; }), {}, at + 4);
    AddOptionalView(prefix + "Tag", fromAd([](const AdDTO& d) { return d.Tag; }), {}, at + 5);
    AddOptionalView(prefix + "CreativeId", fromAd([](const AdDTO& d) { return d.CreativeId; }), {}, at + 6);
    AddOptionalView(prefix + "Ecpm", fromRevenue([](const AdRevenueDTO& r) { return CompositeFormat::Number(r.Ecpm()); }),
                    {}, at + 7);
    AddOptionalView(prefix + "EcpmInDollar",
                    fromRevenue([](const AdRevenueDTO& r) { return CompositeFormat::Number(r.Ecpm() / 100); }), {},
                    at + 8);
}

void ZelvarDebugger::AddGeneralBlock() {
    AddOptionalView("TestTag", [] {
        auto self = Self().lock();
        return self && self->_testTag ? *self->_testTag : std::string();
    }, [](std::string text) {
        if (auto self = Self().lock()) self->_testTag = std::move(text);
    }, 600);
    AddOptionalButton("ClearTestTag", [] {
        if (auto self = Self().lock()) self->_testTag.reset();
    }, 601);
    AddOptionalView("FirstSession", [] { return Zelvar::FirstSession(); }, {}, 602);
    AddOptionalView("CumulativeEcpmEvents", FromConfig([](const ZelvarConfig& c) { return c.CumulativeEcpmEvents; }), {},
                    608);
    AddOptionalView("MaxEcpmThreshold", FromConfig([](const ZelvarConfig& c) { return c.MaxEcpmThreshold; }), {}, 609);
    AddOptionalView("SendEcpmEventsToAdjust", FromConfig([](const ZelvarConfig& c) { return c.SendEcpmEventsToAdjust; }),
                    {}, 611);
    AddOptionalView("SendAdRevenueEventsToAdjust",
                    FromConfig([](const ZelvarConfig& c) { return c.SendAdRevenueEventsToAdjust; }), {}, 612);
    AddOptionalView("SendEcpmEventsToFirebase",
                    FromConfig([](const ZelvarConfig& c) { return c.SendEcpmEventsToFirebase; }), {}, 613);
    AddOptionalView("SendAdRevenueEventsToFirebase",
                    FromConfig([](const ZelvarConfig& c) { return c.SendAdRevenueEventsToFirebase; }), {}, 614);
    AddOptionalView("OpenMediationDebuggerOnTestDevices",
                    FromConfig([](const ZelvarConfig& c) { return c.OpenMediationDebuggerOnTestDevices; }), {}, 617);
}

}  // namespace OrvendellGames::ZelvarModule
