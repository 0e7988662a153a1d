/*
 * Serves one banner place from several units and chooses again on a timer. Initialize starts the
 * units, forwards their events and launches a coroutine that calls SelectAdByRevenue after each
 * wait. That method weighs the loaded units' revenue against the times in _lastShownDate and moves
 * _selectedBanner. Show, Hide and the state queries then work with whatever is selected at that
 * moment, and the tag given to Show is kept for later switches.
 */
#include "publisher/ads-applovin/MultipleBannerAd.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "publisher/ads-applovin/AdRecords.h"
#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads-applovin/SharedOwner.h"
#include "publisher/framework/RoutineManager.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

ApplovinMediationService& Service() { return ApplovinMediationService::Instance(); }

// A wait that is not a positive number of seconds waits one frame, so the poll never spins.
double WaitSeconds(float seconds) { return std::isnan(seconds) || seconds <= 0 ? 0.0 : seconds; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// True for empty text as well, since all_of holds on an empty range. The unsigned char parameter
// matters: isspace is undefined for negative char values.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

MultipleBannerAd::MultipleBannerAd(const std::vector<std::string>& adUnitIds,
                                   const std::vector<std::shared_ptr<UnitBannerAd>>& existingBanners) {
    // Every unit starts with the present time, so one that was never shown counts as shown just
    // now rather than unshown forever.
    const Engine::DateTime now = AdRecords::LocalNow();
    for (const std::string& id : adUnitIds) {
        const std::string trimmed = ApplovinMediationServiceConfig::Trim(id);
        // The map of times doubles as the set of ids already taken, so two ids that trim to the
        // same text yield one unit.
        if (_lastShownDate.count(trimmed)) continue;
        _bannerList.push_back(UnitBannerAd::New(trimmed));
        _lastShownDate[trimmed] = now;
    }
    for (const auto& banner : existingBanners)
        if (banner && banner->IsShowing()) {
            _selectedBanner = banner;
            break;
        }
    if (!_selectedBanner && !_bannerList.empty()) _selectedBanner = _bannerList.front();
}

// Stops the coroutine at once instead of leaving it to wake from its wait and find the object
// gone.
MultipleBannerAd::~MultipleBannerAd() { Tinkwell::Routines::Extensions::Stop(_rotation); }

void MultipleBannerAd::Say(const std::string& text) const { Service().Logger().Debug("[MULTIBANNERAD] " + text); }

// typeid on the dereferenced object gives its dynamic class, so the error names a derived class
// correctly.
std::weak_ptr<MultipleBannerAd> MultipleBannerAd::Owned() { return SharedOwner(weak_from_this(), typeid(*this)); }

void MultipleBannerAd::Initialize() {
    Say("Initialize");
    // Taken before _initialized is set: if it throws because no shared_ptr owns the object,
    // nothing has started and a later call can still succeed.
    const std::weak_ptr<MultipleBannerAd> weak = Owned();
    // Once: a second start would subscribe the forwarding twice and run a second rotation.
    if (_initialized) return;
    _initialized = true;
    // The times are restarted here, so the force-switch interval counts from initialization and
    // not from construction.
    const Engine::DateTime now = AdRecords::LocalNow();
    for (const auto& banner : _bannerList) {
        banner->Initialize();
        _lastShownDate[banner->BannerUnitId] = now;
    }
    RegisterEvents();
    _rotation = Tinkwell::Routines::Extensions::Start(SelectBannerRoutine(weak));
}

void MultipleBannerAd::RegisterEvents() {
    // The relay gets a weak reference, so the forwarding does not keep this object alive.
    const std::weak_ptr<MultipleBannerAd> weak = Owned();
    if (EventsRegistered()) return;
    for (const auto& banner : _bannerList) _relay.RelayPartialScreen(banner, weak);
}

void MultipleBannerAd::UnregisterEvents() { _relay.Clear(); }

// Static and given its weak pointer by value, so the coroutine frame holds its own copy and does
// not depend on the object's lifetime across a wait.
Engine::Routine MultipleBannerAd::SelectBannerRoutine(std::weak_ptr<MultipleBannerAd> weak) {
    // Declared outside the blocks so the value outlives the shared_ptr, which must be released
    // before each co_await.
    double wait = 0;
    {
        auto self = weak.lock();
        if (!self) co_return;
        const ApplovinMediationServiceConfig& config = Service().ServiceConfig();
        Service().Logger().DebugFormat(
            "[MULTIBANNERAD] Start select banner routine with initial delay of {0} and poll interval of {1}",
            config.BannerInitialPollDelay(), config.BannerRevenuePollInterval());
        wait = WaitSeconds(config.BannerInitialPollDelay());
    }
    co_await Engine::WaitForSecondsRealtime(wait);
    {
        auto self = weak.lock();
        if (!self) co_return;
        self->Say("Initial select ad call");
        self->SelectAdByRevenue();
    }
    // The object is held only while it works, so the routine ends once the object is gone.
    while (true) {
        {
            auto self = weak.lock();
            if (!self) co_return;
            // Read again on every round, so a changed interval applies from the next wait on.
            const float interval = Service().ServiceConfig().BannerRevenuePollInterval();
            Service().Logger().DebugFormat("[MULTIBANNERAD] Waiting {0} seconds...", interval);
            wait = WaitSeconds(interval);
        }
        co_await Engine::WaitForSecondsRealtime(wait);
        auto self = weak.lock();
        if (!self) co_return;
        self->Say("POLL!");
        self->SelectAdByRevenue();
    }
}

// An id without a recorded time gives 0, which stays below any positive force-switch interval.
double MultipleBannerAd::SecondsSinceShown(const UnitBannerAd& banner, Engine::DateTime now) const {
    auto it = _lastShownDate.find(banner.BannerUnitId);
    return it == _lastShownDate.end() ? 0.0 : (now - it->second).TotalSeconds();
}

void MultipleBannerAd::LogBanners(const std::vector<std::shared_ptr<UnitBannerAd>>& candidates,
                                  Engine::DateTime now) const {
    auto& log = Service().Logger();
    if (_selectedBanner)
        log.DebugFormat("[MULTIBANNERAD] Current banner ad unit is {0}, ecpm: {1}", _selectedBanner->BannerUnitId,
                        _selectedBanner->Revenue());
    else
        log.Debug("[MULTIBANNERAD] No current banner!");
    for (const auto& banner : candidates)
        log.DebugFormat("[MULTIBANNERAD] Banner {0}, ecpm: {1}, seconds since switch: {2}", banner->BannerUnitId,
                        banner->Revenue(), SecondsSinceShown(*banner, now));
}

void MultipleBannerAd::SelectAdByRevenue() {
    const Engine::DateTime now = AdRecords::LocalNow();
    std::vector<std::shared_ptr<UnitBannerAd>> loaded;
    for (const auto& banner : _bannerList)
        if (banner->IsLoaded()) loaded.push_back(banner);
    // Sorting a copy leaves loaded in list order, which the forced switch relies on to break ties.
    // The sort is stable, so units of equal revenue also keep their list order and the first one
    // wins.
    std::vector<std::shared_ptr<UnitBannerAd>> candidates = loaded;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a->Revenue() > b->Revenue(); });
    LogBanners(candidates, now);
    // With nothing loaded the present selection stays, even though its unit is not loaded either.
    if (candidates.empty()) {
        Say("Empty selection, skip");
        return;
    }
    std::shared_ptr<UnitBannerAd> best = candidates.front();
    if (_selectedBanner && best->BannerUnitId == _selectedBanner->BannerUnitId) {
        const std::string& id = best->BannerUnitId;
        const float interval = Service().ServiceConfig().BannerForceSwitchInterval();
        // The interval itself already forces a switch: with 60 seconds, a unit shown 59.9 seconds
        // ago stays and one shown 60 seconds ago gives way.
        if (Blank(id) || SecondsSinceShown(*best, now) < interval) {
            Say("Current banner selected, skipping...");
            return;
        }
        Service().Logger().DebugFormat(
            "[MULTIBANNERAD] Banner {0} has been shown for over {1}, forcing switch and selecting the ad that hasn't "
            "been shown for the longest time...",
            id, interval);
        // The loaded unit unshown longest; the earlier one of equal times.
        best = nullptr;
        double longest = 0;
        for (const auto& banner : loaded) {
            const double since = SecondsSinceShown(*banner, now);
            // The first unit is taken whatever its time, even 0. With A at 70 seconds, B at 200
            // and C at 200, A is taken first, B replaces it and C does not, as the comparison is
            // strict. If only the selected unit is loaded, it is chosen again.
            if (!best || since > longest) {
                best = banner;
                longest = since;
            }
        }
        if (!best) {
            Say("Empty selection, skip");
            return;
        }
        Service().Logger().DebugFormat("[MULTIBANNERAD] Banner {0} was last shown {1} seconds ago. Selecting...",
                                       best->BannerUnitId, longest);
    }
    // Both values are read before Hide and the reassignment, which would change them.
    const bool wasShowing = _selectedBanner && _selectedBanner->IsShowing();
    const std::string oldId = _selectedBanner ? _selectedBanner->BannerUnitId : std::string();
    Say("Banner " + Quoted(oldId) + " (was showing: " + (wasShowing ? "True" : "False") + ") will be switched with " +
        Quoted(best->BannerUnitId));
    // A unit that is not on screen is replaced silently: only the selection moves, and the new
    // unit's time stays as it was until it is really shown.
    if (wasShowing) {
        Say("Hide " + Quoted(oldId) + " and show " + Quoted(best->BannerUnitId));
        // Hide comes first because both may be the same unit after a forced switch; the reverse
        // order would leave it hidden.
        _selectedBanner->Hide();
        best->Show(_currentAdTag);
        _lastShownDate[best->BannerUnitId] = AdRecords::LocalNow();
    }
    _selectedBanner = best;
    Say("Current banner switched to " + Quoted(best->BannerUnitId));
}

// Here the time must exceed the interval, while SelectAdByRevenue already switches when it is
// equal: with 60 seconds, exactly 60 keeps the revenue as score.
double MultipleBannerAd::OrderBannerByLastShownDate(const UnitBannerAd& banner) const {
    auto& log = Service().Logger();
    double score = banner.Revenue();
    const auto shown = _lastShownDate.find(banner.BannerUnitId);
    if (_selectedBanner && banner.BannerUnitId == _selectedBanner->BannerUnitId && shown != _lastShownDate.end()) {
        const double since = (AdRecords::LocalNow() - shown->second).TotalSeconds();
        if (since > Service().ServiceConfig().BannerForceSwitchInterval()) {
            log.DebugFormat("Banner {0} is current banner and was last shown at {1} which was {2} seconds ago. "
                            "Minimize priority",
                            banner.BannerUnitId, shown->second.ToIsoString(), since);
            // lowest() is the most negative double; min() would be the smallest positive normal
            // one and could still beat a unit with zero revenue.
            score = std::numeric_limits<double>::lowest();
        }
    }
    log.DebugFormat("Banner {0} score is {1}", banner.BannerUnitId, score);
    return score;
}

// Loads all units, not just the selected one, because the rotation picks only among loaded units.
// A call held back here is made up for by UnblockLoad when Release returns true.
void MultipleBannerAd::Load() {
    if (_hold.HoldBack()) return;
    for (const auto& banner : _bannerList) banner->Load();
}

void MultipleBannerAd::Show(const std::optional<std::string>& adTag) {
    if (_selectedBanner)
        Say("Show selected banner: " + _selectedBanner->BannerUnitId);
    else
        Say("No banner selected");
    // Stored even without a selection. A call without a tag clears the earlier one, so later
    // switches show without a tag too.
    _currentAdTag = adTag;
    if (!_selectedBanner) return;
    _selectedBanner->Show(adTag);
    _lastShownDate[_selectedBanner->BannerUnitId] = AdRecords::LocalNow();
}

// Goes through the list rather than hiding just the selection. Once the selected unit is off
// screen, the rotation goes on choosing but shows nothing until the next Show.
void MultipleBannerAd::Hide() {
    for (const auto& banner : _bannerList)
        if (banner->IsShowing()) banner->Hide();
}

// The units come from the shared registry, so any other holder of them sees them destroyed as
// well.
void MultipleBannerAd::Destroy() {
    for (const auto& banner : _bannerList) banner->Destroy();
}

void MultipleBannerAd::Dispose() {
    for (const auto& banner : _bannerList) banner->Dispose();
}

void MultipleBannerAd::UnblockLoad() {
    if (_hold.Release()) Load();
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
