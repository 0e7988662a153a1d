/*
 * Places banner views, works out their width and fetches header bids for them. Sizes from the
 * screen arrive in pixels and are divided by the density, since the client is given points.
 * CreateView returns the safe area's width, which the caller keeps and later passes to
 * NetworkWidth when the filling network is known. RequestBid goes before view creation: its
 * answer, good or bad, is attached to the unit and then `created` lets the caller go on.
 */
#include "publisher/ads-applovin/BannerLayout.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/RoutineManager.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

using Platform::Sdk::MaxViewFormat;

Platform::Sdk::Applovin& Client() { return Platform::Sdk::Applovin::Instance(); }

// The strings are copied into the coroutine because it resumes after the caller's own strings may
// be gone.
Engine::Routine LayoutRoutine(double seconds, std::string adUnitId, std::string tag) {
    co_await Engine::WaitForSecondsRealtime(seconds);
    const std::string text = BannerLayout::LayoutText(tag, Client().ViewLayout(MaxViewFormat::Banner, adUnitId));
    ApplovinMediationService::Instance().Logger().Debug(text);
}

}  // namespace

float BannerLayout::Density() {
    const float density = Client().ScreenDensity();
    // CreateView divides by this value, so a zero must not get through.
    return density > 0 ? density : 1.0f;
}

float BannerLayout::CreateView(const std::string& adUnitId, const std::string& customData) {
    const ApplovinMediationServiceConfig& config = ApplovinMediationService::Instance().ServiceConfig();
    const float density = Density();
    const Engine::Rect safeArea = Engine::Screen::safeArea;
    // A safe area 1080 pixels wide at density 3 gives 360 points.
    const float screenWidth = safeArea.width / density;
    const int32_t offset = config.BannerVerticalOffset();
    const BannerPosition placement = config.BannerPlacement();
    if (offset == 0) {
        Client().CreateView(MaxViewFormat::Banner, adUnitId, static_cast<int32_t>(placement));
    } else {
        float y = 0;
        switch (placement) {
            case BannerPosition::TopLeft:
            case BannerPosition::TopCenter:
            // The offset runs down from the top: 90 pixels at density 3 put the view at y = 30.
            case BannerPosition::TopRight: y = static_cast<float>(offset) / density; break;
            case BannerPosition::BottomLeft:
            case BannerPosition::BottomCenter:
            case BannerPosition::BottomRight:
                // y is the view's top edge, so the banner's height is taken off too. With a safe
                // height of 2100, an offset of 90 and density 3 the lower edge is at 670; a banner
                // 60 points high then starts at 610.
                y = (safeArea.height - static_cast<float>(offset)) / density -
                    Platform::Sdk::Applovin::AdaptiveBannerHeight(screenWidth);
                break;
            // The centre placements have no offset rule and keep y at 0.
            default: break;
        }
        Client().CreateView(MaxViewFormat::Banner, adUnitId, 0.0f, y);
        // Creation by coordinates starts at x = 0, and this width makes the view span the safe
        // area.
        Client().SetViewWidth(MaxViewFormat::Banner, adUnitId, screenWidth);
    }
    if (!config.AdaptiveBanner) Client().SetViewExtraParameter(MaxViewFormat::Banner, adUnitId, "adaptive_banner", "false");
    Client().SetViewBackgroundColor(MaxViewFormat::Banner, adUnitId, config.BannerBackgroundColor);
    Client().SetViewCustomData(MaxViewFormat::Banner, adUnitId, customData);
    return screenWidth;
}

float BannerLayout::NetworkWidth(const std::string& networkName, float screenWidth, AdmobWidthRule rule) {
    std::string lower = networkName;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "google admob") return screenWidth;
    // Width 360 gives 320 when Fixed and 342 when Scaled. Width 800 gives 780 for both, since 95%
    // of it is only 760; width 1000 gives 780 or 950.
    const float floor = screenWidth >= 780 ? 780.0f : 320.0f;
    return rule == AdmobWidthRule::Fixed ? floor : std::max(0.95f * screenWidth, floor);
}

void BannerLayout::LogLayoutAfter(double seconds, const std::string& adUnitId, const std::string& tag) {
    Tinkwell::Routines::Extensions::Start(LayoutRoutine(seconds, adUnitId, tag));
}

std::shared_ptr<Platform::Sdk::AmazonBannerAdRequest> BannerLayout::RequestBid(
    const std::shared_ptr<Platform::Sdk::AmazonBannerAdRequest>& previous, const std::string& adUnitId,
    const std::function<void()>& created) {
    // Stopped before the new request exists, so a late answer to the old one cannot overwrite the
    // unit's bid data or create a second view.
    if (previous) previous->StopFetching();
    const ApplovinMediationServiceConfig& config = ApplovinMediationService::Instance().ServiceConfig();
    auto request = Platform::Sdk::AmazonAds::CreateBannerAdRequest(config.AmazonBannerSize.x, config.AmazonBannerSize.y,
                                                                   config.AmazonBannerId(),
                                                                   ApplovinMediationService::AmazonAdNetworkInfo);
    // The handlers copy the id and the callback because they run after this function has returned.
    // The bid is attached before `created` is called, so it is there when the view is made.
    request->OnSuccess([adUnitId, created](const Platform::Sdk::AmazonAdResponse& response) {
        Client().SetViewLocalExtraParameter(MaxViewFormat::Banner, adUnitId, ApplovinMediationService::AMAZON_AD_RESPONSE,
                                            response.NativeResponse);
        created();
    });
    // A failed bid still calls `created`, so the banner loads without one instead of stalling.
    request->OnFailure([adUnitId, created](const Platform::Sdk::AmazonAdError& error) {
        Client().SetViewLocalExtraParameter(MaxViewFormat::Banner, adUnitId, ApplovinMediationService::AMAZON_AD_ERROR,
                                            error.NativeError);
        created();
    });
    // Called after both handlers are set, so an early answer is not missed.
    request->LoadAd();
    return request;
}

std::string BannerLayout::LayoutText(const std::string& tag, const Platform::Sdk::MaxViewRect& rect) {
    using Utilities::CompositeFormat;
    return tag + "Banner layout: " + "  x: " + CompositeFormat::Number(rect.X) + "  y: " +
           CompositeFormat::Number(rect.Y) + "  width: " + CompositeFormat::Number(rect.Width) +
           "  height: " + CompositeFormat::Number(rect.Height);
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
