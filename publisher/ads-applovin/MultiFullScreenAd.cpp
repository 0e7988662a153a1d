/*
 * Runs several units of one format as a single ad. Initialize hooks up the units' events and loads
 * the first unit alone; its result or the time-out leads to ContinueAfterFirstAd, which loads them
 * all. Show scores the units, makes the best one current and passes the call to it, and a close
 * may start the next round of loads. The selected unit also answers Data, RevenueData and
 * ErrorData, while the switch dates carry the turn-taking from one show to the next.
 */
#include "publisher/ads-applovin/MultiFullScreenAd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "publisher/ads-applovin/AdRecords.h"
#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/framework/TimeoutManager.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

using Tinkwell::Managers::TimeoutManager;

constexpr const char* kTimeoutKey = "FirstAdTimeout";

ApplovinMediationService& Service() { return ApplovinMediationService::Instance(); }

// A time span as "[-][d.]hh:mm:ss[.fffffff]".
std::string SpanText(Engine::TimeSpan span) {
    // For example, 26 hours, 3 minutes and 4 seconds give "1.02:03:04", and minus 90 seconds give
    // "-00:01:30". The sign is taken off first so that the remainders below are not negative.
    int64_t ticks = span.Ticks;
    const bool negative = ticks < 0;
    ticks = std::llabs(ticks);
    const int64_t days = ticks / Engine::TimeSpan::TicksPerDay;
    const int64_t hours = ticks / Engine::TimeSpan::TicksPerHour % 24;
    const int64_t minutes = ticks / Engine::TimeSpan::TicksPerMinute % 60;
    const int64_t seconds = ticks / Engine::TimeSpan::TicksPerSecond % 60;
    const int64_t fraction = ticks % Engine::TimeSpan::TicksPerSecond;
    char text[64];
    // The temporary string for the days lives until the end of this whole call, so its c_str stays
    // valid while snprintf reads it.
    std::snprintf(text, sizeof text, "%s%s%02lld:%02lld:%02lld", negative ? "-" : "",
                  days ? (std::to_string(days) + ".").c_str() : "", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    std::string out = text;
    if (fraction) {
        std::snprintf(text, sizeof text, ".%07lld", static_cast<long long>(fraction));
        out += text;
    }
    return out;
}

}  // namespace

MultiFullScreenAd::MultiFullScreenAd(const std::vector<std::string>& ids, const MultiFormat& format,
                                     const UnitFactory& make)
    : _format(format) {
    // One unit per id: two units on one id would both follow its callbacks, so records would be
    // missing and revenue and rewards counted twice.
    for (const std::string& id : ids) {
        // Trimming comes before the comparison, so "abc" and " abc " count as one id.
        const std::string trimmed = ApplovinMediationServiceConfig::Trim(id);
        const bool known = std::any_of(_adList.begin(), _adList.end(),
                                       [&](const auto& unit) { return unit->AdUnitId == trimmed; });
        if (!known) _adList.push_back(make(trimmed));
    }
    // The order of the ids matters: the front unit is current until the first show, and is the one
    // loaded first. With no ids this stays null, and Initialize and Show stop early.
    if (!_adList.empty()) _selectedAd = _adList.front();
}

MultiFullScreenAd::~MultiFullScreenAd() {
    // The listener is registered under this object's address, so it has to go before the address
    // does.
    if (auto manager = TimeoutManager::Existing())
        manager->StopListeningForTimeout(_format.TimeoutContext, this, kTimeoutKey);
}

void MultiFullScreenAd::Say(const std::string& text) const { Service().Logger().Debug(_format.Tag + text); }

// The four state queries are true as soon as one unit qualifies, and false for an empty list. They
// do not look at which unit is selected.
bool MultiFullScreenAd::Enabled() const {
    return std::any_of(_adList.begin(), _adList.end(), [](const auto& unit) { return unit->Enabled(); });
}

bool MultiFullScreenAd::IsLoaded() const {
    return std::any_of(_adList.begin(), _adList.end(), [](const auto& unit) { return unit->IsLoaded(); });
}

bool MultiFullScreenAd::IsLoading() const {
    return std::any_of(_adList.begin(), _adList.end(), [](const auto& unit) { return unit->IsLoading(); });
}

bool MultiFullScreenAd::IsShowing() const {
    return std::any_of(_adList.begin(), _adList.end(), [](const auto& unit) { return unit->IsShowing(); });
}

void MultiFullScreenAd::Initialize() {
    if (_init) {
        Say("Attempt to initialize already initialized ad instance");
        return;
    }
    _init = true;
    Say(_format.InitializeLine);
    for (const auto& unit : _adList) {
        // A unit may arrive already initialized; the format decides whether it is initialized
        // again. Its events are hooked up in both cases.
        if (_format.InitializesEveryUnit || !unit->Initialized()) unit->Initialize();
        RegisterEvents(unit);
    }
    _firstAd = _selectedAd;
    if (!_firstAd) return;
    // This needs an owning shared_ptr, which does not exist yet during construction, so the
    // handlers are hooked up here and not in the constructor.
    std::weak_ptr<MultiFullScreenAd> weak = weak_from_this();
    auto proceed = [weak] {
        if (auto self = weak.lock()) self->ContinueAfterFirstAd();
    };
    // Both outcomes are hooked up before the load is requested, so neither can be missed. A
    // failure moves on just as a success does.
    _firstAdWait.On(_firstAd, &IAd::Loaded, proceed);
    _firstAdWait.On(_firstAd, &IAd::FailedToLoad, proceed);
    if (_format.LogsRequests) Say("Load request to " + _firstAd->AdUnitId + " as first ad!");
    _firstAd->Load();
    const ApplovinMediationServiceConfig& config = Service().ServiceConfig();
    if (!(config.*_format.UseFirstTimeout)()) return;
    auto manager = TimeoutManager::Instance();
    if (!manager) return;
    manager->CreateContext(_format.TimeoutContext, (config.*_format.FirstTimeout)());
    manager->StartListeningForTimeout(_format.TimeoutContext, this, kTimeoutKey, [weak] {
        if (auto self = weak.lock()) self->FirstAdTimeout();
    });
}

void MultiFullScreenAd::RegisterEvents(const std::shared_ptr<UnitFullScreenAd>& unit) {
    // This object owns the units, and the units' events hold these handlers; a strong pointer in
    // them would form a cycle that keeps both alive.
    std::weak_ptr<MultiFullScreenAd> weak = weak_from_this();
    // Each handler logs its line, then re-raises the event as this object's.
    auto relay = [this, &unit, weak](auto event, const char* line) {
        _relay.On(unit, event, [weak, event, line](auto... args) {
            auto self = weak.lock();
            if (!self) return;
            self->Say(line);
            (static_cast<IAdFullScreen&>(*self).*event).Raise(args...);
        });
    };
    relay(&IAd::FailedToLoad, "OnFailedToLoad");
    relay(&IAd::Loaded, "OnLoaded");
    relay(&IAd::LoadedStatusChanged, "OnLoadedStatusChanged");
    // Not relayed as it stands: the unit's argument is dropped and listeners get the selected
    // unit's record, the same one Data returns.
    _relay.On(unit, &IAd::Shown, [weak](AdDTO::Ptr) {
        auto self = weak.lock();
        if (!self) return;
        self->Say("OnShown");
        self->Shown.Raise(self->Data());
    });
    relay(&IAdFullScreen::FailedToShow, "OnFailedToShow");
    // Closed goes through OnClosed because a reload may have to follow it.
    _relay.On(unit, &IAdFullScreen::Closed, [weak](bool flag) {
        if (auto self = weak.lock()) self->OnClosed(flag);
    });
    relay(&IAd::Clicked, "OnClicked");
    relay(&IAd::AdDataObtained, "OnAdDataObtained");
    relay(&IAd::RevenueDataObtained, "OnRevenueDataObtained");
    relay(&IAd::ErrorDataObtained, "OnErrorDataObtained");
}

void MultiFullScreenAd::OnClosed(bool flag) {
    Say("OnClosed");
    // Closed first: the reload starts a new record in the shown unit, and the listeners report the
    // watched ad with the record of the show.
    Closed.Raise(flag);
    auto config = Zelvar::Config();
    // Without a config nothing is reloaded. The reload goes through Load, so a hold still delays
    // it.
    if (config && (*config).*_format.AutoLoadAfterClose) Load();
}

void MultiFullScreenAd::FirstAdTimeout() {
    Say(_format.TimeoutLine);
    ContinueAfterFirstAd();
}

void MultiFullScreenAd::ContinueAfterFirstAd() {
    Say("Continue after first ad...");
    if (!_firstAd) return;
    // Whichever comes first, result or time-out, cancels the other. Were the wait left in place,
    // each later load of the first unit would start another load of every unit.
    _firstAdWait.Clear();
    if (auto manager = TimeoutManager::Existing())
        manager->StopListeningForTimeout(_format.TimeoutContext, this, kTimeoutKey);
    // If a hold is on at this point, the request is remembered and the units load on release.
    Load();
}

void MultiFullScreenAd::Load() {
    if (_hold.HoldBack()) {
        if (_format.LogsRequests) Say("Loading is blocked, will load once unblocked");
        return;
    }
    for (const auto& unit : _adList) {
        if (_format.LogsRequests) Say("Load request made to " + unit->AdUnitId);
        unit->Load();
    }
}

void MultiFullScreenAd::Show(const std::optional<std::string>& adTag) {
    // The choice is made at each show, with the revenue and elapsed time of that moment.
    SelectAdByRevenue();
    if (!_selectedAd) return;
    if (_format.LogsRequests) Say("Show request made to " + _selectedAd->AdUnitId);
    _selectedAd->Show(adTag);
}

void MultiFullScreenAd::BlockLoad() {
    if (_format.LogsRequests) Say("Block loading");
    _hold.Block();
}

void MultiFullScreenAd::UnblockLoad() {
    // The hold has to be off before Load is called, or Load would only remember the request again.
    const bool pending = _hold.Release();
    if (_format.LogsRequests) Say("Unblock loading");
    if (!pending) return;
    if (_format.LogsRequests) Say("Load was requested while blocked, loading now...");
    Load();
}

void MultiFullScreenAd::LogAds() const {
    auto& log = Service().Logger();
    const std::string tag = _format.Tag;
    // Logged before the new choice is made, so "Current" here is the unit chosen earlier.
    if (_selectedAd)
        log.DebugFormat(tag + "Current " + _format.Noun + " ad unit is {0}, ecpm: {1}", _selectedAd->AdUnitId,
                        _selectedAd->Revenue());
    else
        log.Debug(tag + "No current " + _format.Noun + "!");
    for (const auto& unit : _adList)
        log.DebugFormat(tag + _format.Noun + " {0}, ecpm: {1}", unit->AdUnitId, unit->Revenue());
}

double MultiFullScreenAd::Score(const UnitFullScreenAd& unit, Engine::DateTime now) const {
    double score = unit.Revenue();
    auto it = _adSwitchDates.find(unit.AdUnitId);
    // A unit that has never been switched to has no date and counts as zero seconds.
    const Engine::TimeSpan elapsed = it == _adSwitchDates.end() ? Engine::TimeSpan{} : now - it->second;
    const std::optional<std::string> judged =
        _format.PenalisesSelected ? (_selectedAd ? std::optional(_selectedAd->AdUnitId) : std::nullopt)
                                  : _lastSwitchedAd;
    const ApplovinMediationServiceConfig& config = Service().ServiceConfig();
    // An empty judged compares unequal to every id, so no unit is penalised then.
    if ((config.*_format.ForceSwitchEnabled)() && judged == unit.AdUnitId &&
        elapsed.TotalSeconds() >= (config.*_format.ForceSwitchInterval)())
        score -= elapsed.TotalSeconds();
    Service().Logger().DebugFormat(std::string(_format.Tag) + "{0} - rev: {1} - time passed: {2} - score: {3}",
                                   unit.AdUnitId, unit.Revenue(), SpanText(elapsed), score);
    return score;
}

void MultiFullScreenAd::SelectAdByRevenue() {
    LogAds();
    // Taken once, so all units are measured against the same moment.
    const Engine::DateTime now = AdRecords::LocalNow();
    std::shared_ptr<UnitFullScreenAd> best;
    double bestScore = 0;
    // The first of equal scores wins, so the fast unit wins ties.
    for (const auto& unit : _adList) {
        const double score = Score(*unit, now);
        // The test for no best yet lets the first unit in even with a negative score, so a lone
        // penalised unit is still chosen.
        if (!best || score > bestScore) {
            best = unit;
            bestScore = score;
        }
    }
    if (!best) {
        Say("Empty selection, skip");
        return;
    }
    // The date is set only on a change. A unit that keeps winning keeps its old date, so its
    // elapsed time goes on growing until the interval is reached.
    if (_lastSwitchedAd != best->AdUnitId) {
        _lastSwitchedAd = best->AdUnitId;
        _adSwitchDates[best->AdUnitId] = now;
        Service().Logger().DebugFormat(std::string(_format.Tag) + "{0} switched to at: {1}", best->AdUnitId,
                                       now.ToIsoString());
    }
    // Assigned only after the loop, since Score may read the selected unit to decide which one to
    // penalise.
    _selectedAd = best;
    Say(std::string("Current ") + _format.SwitchedNoun + " switched to \"" + best->AdUnitId + "\"");
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
