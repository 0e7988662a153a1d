// The analytics module's own cost per event: a custom event with five parameters (one of each
// number kind and a string) handed to four back ends as their callers do it, each through the
// service lookup and the events-table token, to recording services that only count what arrives.
// The goal: under 2 us per event for the four services together.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/data/Resources.h"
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

// Counts events and parameters; every other operation of the contracts is out of the measure.
struct Counter {
    size_t events = 0;
    size_t parameters = 0;
    // The name passed in is the token from QuintrelUtility::GetToken, so an empty token leaves
    // events unchanged while its parameters are still added.
    void Count(const std::string& name, EventParameters p) {
        events += !name.empty();
        // A null parameter set adds 0; the five-parameter set used below adds 5 per call.
        parameters += p ? p->Count() : 0;
    }
};

// Derives from the contract itself, so a recorder can stand wherever the interface is expected,
// and overrides the operations the four contracts share. The classes below stub what their own
// contract adds. The inherited totals are plain, unsynchronised numbers, one pair per service
// object.
template <class Contract>
class CountingBase : public Contract, public Counter {
public:
    void Initialize() override {}
    bool Ready() const override { return true; }
    // Runs the callback before returning rather than storing it, so the callback must hold a
    // target: calling an empty std::function throws.
    void WhenReady(std::function<void(OrvendellGames::Tinkwell::InitializationResult)> callback) override {
        callback(OrvendellGames::Tinkwell::InitializationResult::Initialized);
    }
    void SendCustom(const std::string& eventName, EventParameters parameters) override { Count(eventName, parameters); }
};

class CountingAdjust final : public CountingBase<IAdjustAnalyticsService> {
public:
    void SendAdRevenue(double, const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&) override {}
    void SendECPMEvent(const std::string&, double, const std::string&) override {}
    void UpdateConversion(const Models::ConversionValue&) override {}
    Engine::Task<std::shared_ptr<const Services::Adjust::IAttributionInfo>> GetAttribution() override {
        return Engine::Task<std::shared_ptr<const Services::Adjust::IAttributionInfo>>::FromResult(
            Services::Adjust::NullAttribution::Instance());
    }
    void SetAttributionChangeCallback(Services::Adjust::AttributionChangedDelegate) override {}
};

class CountingFirebase final : public CountingBase<IFirebaseAnalyticsService> {
public:
    void SetUserId(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    Engine::Task<std::string> GetFirebaseAnalyticsInstanceIdAsync() override {
        return Engine::Task<std::string>::FromResult(std::string());
    }
    void SendAppOpen(EventParameters) override {}
    void SendAdImpression(double, const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, EventParameters) override {}
    void SendEarnVirtualCurrency(const std::string&, int64_t, EventParameters) override {}
    void SendEarnVirtualCurrency(const std::string&, double, EventParameters) override {}
    void SendLevelStart(const std::string&, EventParameters) override {}
    void SendLevelEnd(const std::string&, bool, EventParameters) override {}
    void SendLevelUp(int64_t, EventParameters) override {}
    void SendLevelUp(int64_t, const std::string&, EventParameters) override {}
    void SendScreenView(const std::string&, const std::string&, EventParameters) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, int64_t, EventParameters) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, double, EventParameters) override {}
    void SendTutorialBegin(EventParameters) override {}
    void SendTutorialEnd(EventParameters) override {}
};

class CountingFacebook final : public CountingBase<IFacebookAnalyticsService> {
public:
    using CountingBase::SendCustom;
    // The float is ignored and both forms end in Count. This overload would hide the inherited
    // two-argument one from name lookup, which is why the using-declaration above brings it back.
    void SendCustom(const std::string& eventName, std::optional<float>, EventParameters parameters) override {
        Count(eventName, parameters);
    }
    void SendAchievedLevel(const std::string&) override {}
    void SendCompletedRegistration(const std::string&) override {}
    void SendCompletedTutorial(const std::string&, bool) override {}
    void SendSpentCredits(const std::string&, const std::string&, double) override {}
    void SendUnlockedAchievement(const std::string&) override {}
    void SendAdImpression(float, const std::string&) override {}
};

class CountingAdmost final : public CountingBase<IAdmostAnalyticsService> {
public:
    void TrackAdmobRevenue(const std::string&, double, const std::string&, const std::string&) override {}
};

// Keeps typed pointers to the recorders so a benchmark can read their totals after registration.
// The member initialisers run before the constructor body, so the four objects exist by the time
// they are registered.
struct Setup {
    std::shared_ptr<CountingAdjust> adjust = std::make_shared<CountingAdjust>();
    std::shared_ptr<CountingFirebase> firebase = std::make_shared<CountingFirebase>();
    std::shared_ptr<CountingFacebook> facebook = std::make_shared<CountingFacebook>();
    std::shared_ptr<CountingAdmost> admost = std::make_shared<CountingAdmost>();
    Setup() {
        Engine::Resources::SetRoot(std::string(PQ_SOURCE_ROOT) + "/assets");
        // The registration lines are not part of the measure.
        OrvendellGames::Utilities::LogManager::SetGlobalLevel(OrvendellGames::Utilities::LogLevel::Error);
        Quintrel::RegisterService(adjust);
        Quintrel::RegisterService(firebase);
        Quintrel::RegisterService(facebook);
        Quintrel::RegisterService(admost);
        // Stops the run before anything is measured when Config() tests false. The throw leaves
        // the static in Services() unconstructed, and nothing in the benchmarks catches it.
        if (!Quintrel::Config()) throw std::runtime_error("the shipped QuintrelConfig is missing");
    }
};

// Builds Setup on the first call and returns the same object afterwards, so registration happens
// once although both benchmarks call this. They call it before their loops to keep that work out
// of the timing. The recorders' totals run on from one benchmark to the next.
Setup& Services() {
    static Setup setup;
    return setup;
}

// What a caller does for one event and one back end: look the service up, test it, send.
template <class T>
void Send(const std::string& name, const AnalyticsParameters& parameters) {
    // The token lookup is an argument of the call, so it is paid per send and skipped when no
    // service is found. T has to be given explicitly, since it appears in no function parameter.
    if (auto service = Quintrel::Service<T>()) service->SendCustom(QuintrelUtility::GetToken<T>(name), parameters);
}

void BM_CustomEventToFourServices(benchmark::State& state) {
    Services();
    const std::string name = "level10_complete";  // a configured event
    const AnalyticsParameters parameters{
        {"level", int32_t{10}}, {"score", uint64_t{123456789}}, {"ratio", 0.75f}, {"seconds", 12.5}, {"mode", "hard"}};
    for (auto _ : state) {
        Send<IAdjustAnalyticsService>(name, parameters);
        Send<IFirebaseAnalyticsService>(name, parameters);
        Send<IFacebookAnalyticsService>(name, parameters);
        Send<IAdmostAnalyticsService>(name, parameters);
    }
    // One item is one event sent to all four back ends: 100,000 iterations report 100,000 items,
    // not 400,000, so the time per item compares directly with the goal.
    state.SetItemsProcessed(state.iterations());
    // Uses a total the loop produced, so the counting has a visible result. 100,000 iterations
    // with five parameters add 500,000 to it when the service is found.
    benchmark::DoNotOptimize(Services().admost->parameters);
}
// A fixed count replaces the library's own search for one, so both benchmarks send the same number
// of events.
BENCHMARK(BM_CustomEventToFourServices)->Iterations(100000);

// The same with the caller building its five parameters for every event.
void BM_CustomEventWithParametersBuilt(benchmark::State& state) {
    Services();
    const std::string name = "level10_complete";
    for (auto _ : state) {
        // Constructed and destroyed inside the timed loop, once per event, and shared by the four
        // sends; the gap to BM_CustomEventToFourServices is that cost.
        const AnalyticsParameters parameters{
            {"level", int32_t{10}}, {"score", uint64_t{123456789}}, {"ratio", 0.75f}, {"seconds", 12.5}, {"mode", "hard"}};
        Send<IAdjustAnalyticsService>(name, parameters);
        Send<IFirebaseAnalyticsService>(name, parameters);
        Send<IFacebookAnalyticsService>(name, parameters);
        Send<IAdmostAnalyticsService>(name, parameters);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CustomEventWithParametersBuilt)->Iterations(100000);

}  // namespace

BENCHMARK_MAIN();
