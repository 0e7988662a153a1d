// A custom event with five parameters sent the way game code sends it, through the analytics
// module to the four back-end services the boot registers, over their recording stand-ins. The
// shipped content is booted once and run until every service has started. BM_ThroughAllFour is
// the whole road; BM_StandInsOnly is what the four stand-ins alone cost for the same event, so the
// difference is the module's and the services' own part (conversion, consent, dispatch). The
// goal: under 2 us per event for that part.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/boot/Boot.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/sdk/adjust/Adjust.h"
#include "platform/sdk/facebook/Facebook.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "platform/sdk/kit/StandInRegistry.h"
#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/IAdmostAnalyticsService.h"
#include "publisher/analytics/IFacebookAnalyticsService.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/QuintrelUtility.h"
#include "publisher/framework/LogManager.h"

namespace {

using namespace OrvendellGames::QuintrelModule;
using OrvendellGames::Utilities::AnalyticsParameters;

const std::string kName = "level10_complete";  // a configured event

const AnalyticsParameters& Parameters() {
    static const AnalyticsParameters parameters{
        {"level", int32_t{10}}, {"score", int64_t{123456789}}, {"ratio", 0.75f}, {"seconds", 12.5}, {"mode", "hard"}};
    return parameters;
}

constexpr int kEvents = 100000;

// As game code sends it: each service looked up, then the event.
void SendThroughAllFour() {
    if (auto s = Quintrel::Service<IFirebaseAnalyticsService>()) s->SendCustom(kName, Parameters());
    if (auto s = Quintrel::Service<IAdjustAnalyticsService>()) s->SendCustom(kName, Parameters());
    if (auto s = Quintrel::Service<IFacebookAnalyticsService>()) s->SendCustom(kName, Parameters());
    if (auto s = Quintrel::Service<IAdmostAnalyticsService>()) s->SendCustom(kName, Parameters());
}

// The same event, already in each client's own form, under the names and tokens the services send,
// so each stand-in gets the very same text (the Admost service refuses custom events with a warning,
// which the shipped level does not write).
struct StandInEvent {
    std::string FirebaseName = QuintrelUtility::GetToken<IFirebaseAnalyticsService>(kName);
    std::vector<Platform::Sdk::Parameter> Firebase{{"level", int64_t{10}}, {"score", int64_t{123456789}},
                                                   {"ratio", 0.75}, {"seconds", 12.5}, {"mode", "hard"}};
    Platform::Sdk::AdjustEvent Adjust = [] {
        Platform::Sdk::AdjustEvent event(QuintrelUtility::GetToken<IAdjustAnalyticsService>(kName));
        event.CallbackParameters = {{"level", "10"}, {"score", "123456789"}, {"ratio", "0.75"}, {"seconds", "12.5"},
                                    {"mode", "hard"}};
        return event;
    }();
    Platform::Sdk::AppEventParameters Facebook{{"level", int32_t{10}}, {"score", int64_t{123456789}},
                                               {"ratio", 0.75f}, {"seconds", 12.5}, {"mode", std::string("hard")}};
};

void SendToStandIns(const StandInEvent& e) {
    Platform::Sdk::FirebaseAnalytics::Instance().LogEvent(e.FirebaseName, e.Firebase);
    Platform::Sdk::Adjust::Instance().TrackEvent(e.Adjust);
    Platform::Sdk::Facebook::Instance().LogAppEvent(kName, std::nullopt, e.Facebook);
}

struct Booted {
    std::unique_ptr<Engine::World> World;
    std::shared_ptr<IAdjustAnalyticsService> Adjust;
    std::shared_ptr<IFirebaseAnalyticsService> Firebase;
    std::shared_ptr<IFacebookAnalyticsService> Facebook;
    std::shared_ptr<IAdmostAnalyticsService> Admost;
    std::string Error;
};

Booted& Boot() {
    static Booted booted = [] {
        Booted b;
        const auto data = std::filesystem::temp_directory_path() / ("pq_bench_adapters_" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        App::Boot::Options options;
        options.DataDir = data.string();
        options.AssetsDir = std::string(PQ_SOURCE_ROOT) + "/assets";
        options.Fast = true;
        Engine::Log::StartCapture();
        b.World = std::make_unique<Engine::World>(App::Boot::ClockFor(options));
        const App::Boot::Result result = App::Boot::Start(*b.World, options);
        if (!result.Ok()) {
            b.Error = result.Error;
            return b;
        }
        for (int frame = 0; frame < 900; ++frame) App::Boot::StepFast(*b.World);
        b.Adjust = Quintrel::Service<IAdjustAnalyticsService>();
        b.Firebase = Quintrel::Service<IFirebaseAnalyticsService>();
        b.Facebook = Quintrel::Service<IFacebookAnalyticsService>();
        b.Admost = Quintrel::Service<IAdmostAnalyticsService>();
        if (!b.Adjust || !b.Firebase || !b.Facebook || !b.Admost)
            b.Error = "a service is not registered";
        else if (!b.Adjust->Ready() || !b.Firebase->Ready() || !b.Facebook->Ready() || !b.Admost->Ready())
            b.Error = "a service has not started";
        // The shipped level: debug lines are off in a release.
        OrvendellGames::Utilities::LogManager::SetGlobalLevel(OrvendellGames::Utilities::LogLevel::Error);
        Engine::Log::ClearCaptured();
        // One untimed pass of each side first, so the heap's first growth is charged to neither.
        if (b.Error.empty()) {
            const StandInEvent standIn;
            for (int i = 0; i < kEvents; ++i) {
                SendThroughAllFour();
                SendToStandIns(standIn);
                Engine::Log::ClearCaptured();
            }
        }
        return b;
    }();
    return booted;
}

// Each run starts from empty records: the stand-ins keep every call, and a run's records kept into
// the next would make the later runs (the stand-ins-only ones) push onto ever larger stores.
void FreshRecords() {
    Platform::Sdk::Adjust::Instance().Reset();
    Platform::Sdk::Facebook::Instance().Reset();
    Platform::Sdk::FirebaseAnalytics::Instance().Reset();
    // The attribution client's per-event success report is a thread of the stand-in's own, not work
    // a back end's caller pays for; the events are still recorded.
    Platform::Sdk::Adjust::Instance().SetAnswer("TrackEvent", Platform::Sdk::AnswerPlan::Never());
}

// What each recording stand-in received last, as name and arguments.
std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> LastCalls() {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> out;
    for (const Platform::Sdk::StandIn* s : std::initializer_list<const Platform::Sdk::StandIn*>{
             &Platform::Sdk::FirebaseAnalytics::Instance(), &Platform::Sdk::Adjust::Instance(),
             &Platform::Sdk::Facebook::Instance()}) {
        const auto last = s->Calls().Last();
        out.emplace_back(last ? last->Name : "", last ? last->Args : decltype(last->Args){});
    }
    return out;
}

// The subtraction holds only when both sides hand the stand-ins the same events: the same count,
// and the same calls with the same arguments.
void CheckArrived(benchmark::State& state) {
    static std::optional<decltype(LastCalls())> throughAllFour;
    state.SetItemsProcessed(state.iterations());
    if (Platform::Sdk::FirebaseAnalytics::Instance().Events().size() != static_cast<size_t>(state.iterations())) {
        state.SkipWithError("events went missing");
        return;
    }
    if (!throughAllFour)
        throughAllFour = LastCalls();
    else if (*throughAllFour != LastCalls())
        state.SkipWithError("the stand-ins received other calls than through the services");
}

void BM_ThroughAllFour(benchmark::State& state) {
    Booted& b = Boot();
    if (!b.Error.empty()) {
        state.SkipWithError(b.Error.c_str());
        return;
    }
    FreshRecords();
    for (auto _ : state) {
        SendThroughAllFour();
        Engine::Log::ClearCaptured();
    }
    CheckArrived(state);
}
BENCHMARK(BM_ThroughAllFour)->Iterations(kEvents);

// The same events handed to the three stand-ins that record them.
void BM_StandInsOnly(benchmark::State& state) {
    Booted& b = Boot();
    if (!b.Error.empty()) {
        state.SkipWithError(b.Error.c_str());
        return;
    }
    FreshRecords();
    const StandInEvent standIn;
    for (auto _ : state) {
        SendToStandIns(standIn);
        Engine::Log::ClearCaptured();
    }
    CheckArrived(state);
}
BENCHMARK(BM_StandInsOnly)->Iterations(kEvents);

}  // namespace

BENCHMARK_MAIN();
