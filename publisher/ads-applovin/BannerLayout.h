#pragma once
// How the adapter's banners lay their view out: created at the configured position, or at the
// configured vertical offset (pixels) turned into the client's points against the screen's safe
// area and then given the safe area's width; the adaptive flag, the background colour and the
// custom data follow. The width at show depends on the network that filled the view.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "platform/sdk/amazon/AmazonAds.h"
#include "platform/sdk/applovin/Applovin.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

// The Google AdMob width rule: the single-unit banner scales with the screen, the single-class one
// keeps to its two fixed widths.
enum class AdmobWidthRule { Scaled, Fixed };

struct BannerLayout {
    BannerLayout() = delete;

    // Pixels per point as the client reports it; a density of zero or less counts as 1.
    static float Density();
    // Creates and lays out the view of the unit; the safe area's width in points.
    static float CreateView(const std::string& adUnitId, const std::string& customData);
    // The view's width for the network that filled it ("google admob" in any letter case has its
    // own rule); any other network gets the screen width.
    static float NetworkWidth(const std::string& networkName, float screenWidth, AdmobWidthRule rule);
    // Logs the view's layout rectangle under the tag once the delay has passed; ends with the
    // shared routine host.
    static void LogLayoutAfter(double seconds, const std::string& adUnitId, const std::string& tag);
    // A header bid for the banner unit: an earlier request is stopped (its handlers never run
    // after), and the answer, on the header-bidding client's thread, sets the unit's local extra
    // (the id given here, read on the main thread) and then calls `created`, which queues the
    // view's creation.
    static std::shared_ptr<Platform::Sdk::AmazonBannerAdRequest> RequestBid(
        const std::shared_ptr<Platform::Sdk::AmazonBannerAdRequest>& previous, const std::string& adUnitId,
        const std::function<void()>& created);
    // "  x: {0}  y: {0}  width: {0}  height: {0}" after the tag.
    static std::string LayoutText(const std::string& tag, const Platform::Sdk::MaxViewRect& rect);
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
