#pragma once
// An attribution and a Firebase analytics service that record the custom events sent to them;
// every other operation fails the test, since a tap sends nothing else.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"

namespace CorvithTesting {

using OrvendellGames::QuintrelModule::AnalyticsParameters;
using OrvendellGames::QuintrelModule::EventParameters;

// Two events are equal when both the name and the whole parameter set match, which lets a test
// compare complete lists with EXPECT_EQ.
struct SentEvent {
    std::string Name;
    AnalyticsParameters Parameters;
    friend bool operator==(const SentEvent&, const SentEvent&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SentEvent. Without it a failed comparison would not show names and parameters in this form.
inline void PrintTo(const SentEvent& e, std::ostream* os) {
    *os << e.Name << " {";
    for (const auto& [key, value] : e.Parameters) *os << key << ": " << value.ToString() << "; ";
    *os << "}";
}

template <class Base>
class RecordingService : public Base {
public:
    void Initialize() override {}
    bool Ready() const override { return true; }
    // Answers inside the call instead of later, in line with Ready, so code that waits for the
    // service goes on without a frame being run.
    void WhenReady(std::function<void(OrvendellGames::Tinkwell::InitializationResult)> callback) override {
        callback(OrvendellGames::Tinkwell::InitializationResult::Initialized);
    }
    void SendCustom(const std::string& eventName, EventParameters parameters) override {
        // Missing parameters are stored as an empty set. An event sent without parameters
        // therefore equals one sent with an empty set, and a test cannot tell them apart.
        sent.push_back({eventName, parameters ? *parameters : AnalyticsParameters{}});
    }
    std::vector<SentEvent> sent;
};

class FakeAttribution : public RecordingService<OrvendellGames::QuintrelModule::IAdjustAnalyticsService> {
public:
    void SendAdRevenue(double, const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&) override { ADD_FAILURE(); }
    void SendECPMEvent(const std::string&, double, const std::string&) override { ADD_FAILURE(); }
    void UpdateConversion(const OrvendellGames::QuintrelModule::Models::ConversionValue&) override { ADD_FAILURE(); }
    Engine::Task<std::shared_ptr<const OrvendellGames::QuintrelModule::Services::Adjust::IAttributionInfo>>
    GetAttribution() override {
        // ADD_FAILURE marks the test as failed but lets it run on, and unlike FAIL it may stand in
        // a function that returns a value. That is why a default task still has to be returned.
        ADD_FAILURE();
        return {};
    }
    void SetAttributionChangeCallback(OrvendellGames::QuintrelModule::Services::Adjust::AttributionChangedDelegate) override {
        ADD_FAILURE();
    }
};

class FakeFirebase : public RecordingService<OrvendellGames::QuintrelModule::IFirebaseAnalyticsService> {
public:
    void SetUserId(const std::string&) override { ADD_FAILURE(); }
    void SetUserProperty(const std::string&, const std::string&) override { ADD_FAILURE(); }
    Engine::Task<std::string> GetFirebaseAnalyticsInstanceIdAsync() override {
        ADD_FAILURE();
        return {};
    }
    void SendAppOpen(EventParameters) override { ADD_FAILURE(); }
    void SendAdImpression(double, const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, EventParameters) override { ADD_FAILURE(); }
    void SendEarnVirtualCurrency(const std::string&, int64_t, EventParameters) override { ADD_FAILURE(); }
    void SendEarnVirtualCurrency(const std::string&, double, EventParameters) override { ADD_FAILURE(); }
    void SendLevelStart(const std::string&, EventParameters) override { ADD_FAILURE(); }
    void SendLevelEnd(const std::string&, bool, EventParameters) override { ADD_FAILURE(); }
    void SendLevelUp(int64_t, EventParameters) override { ADD_FAILURE(); }
    void SendLevelUp(int64_t, const std::string&, EventParameters) override { ADD_FAILURE(); }
    void SendScreenView(const std::string&, const std::string&, EventParameters) override { ADD_FAILURE(); }
    void SendSpendVirtualCurrency(const std::string&, const std::string&, int64_t, EventParameters) override {
        ADD_FAILURE();
    }
    void SendSpendVirtualCurrency(const std::string&, const std::string&, double, EventParameters) override {
        ADD_FAILURE();
    }
    void SendTutorialBegin(EventParameters) override { ADD_FAILURE(); }
    void SendTutorialEnd(EventParameters) override { ADD_FAILURE(); }
};

}  // namespace CorvithTesting
