/*
 * Stands in for a consent platform in the consent tests, with no platform logic of its own.
 * Queries return whatever the test last put in the public fields, while form, logging and start
 * calls are written to a list. Initialize finishes nothing: the start stays open until the test
 * reports a result, which then goes to the callbacks that waited and to those that ask later. A
 * form likewise counts as closed when the test raises the matching event.
 */
#pragma once
// A consent-platform service the tests steer: its answers are fields, its start is reported
// by the test, and every call is recorded in order.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "publisher/consent/IDataUsageConsentService.h"

namespace ConsentTest {

using namespace OrvendellGames::DataUsageConsent;
using OrvendellGames::Tinkwell::InitializationResult;

struct FakeConsentServiceConfig : IDataUsageConsentServiceConfig {
    std::string Name = "fake";
};

class FakeConsentService : public IDataUsageConsentService<FakeConsentServiceConfig> {
public:
    static constexpr std::string_view kTypeName = "FakeConsentService";

    // Steering.
    bool IsReady = false;
    bool ConsentRequired = true;
    bool CollectConsent = false;
    bool UpdatesWhileStarting = false;  // raises Updated inside Initialize, as a platform may
    std::optional<Area> Region;
    // Unset until a test assigns it, which is a different answer from a map that is present but
    // empty.
    std::optional<ConsentMapType> Map;
    std::string Tc, Ac, Country, RegionName;
    FakeConsentServiceConfig Config;
    std::vector<std::string> Calls;
    Engine::Event<> BasicClosed, AdvancedClosed, Updated;

    // The result is stored before anyone is called, so a callback that calls WhenReady again is
    // answered at once. Moving the waiting list out first keeps the loop valid while callbacks
    // run, and a callback hears one result: a second report finds the list empty and changes the
    // answer for later callers.
    void Report(InitializationResult result) {
        IsReady = result == InitializationResult::Initialized;
        _result = result;
        auto waiting = std::move(_waiting);
        _waiting.clear();
        for (auto& callback : waiting) callback(result);
    }

    // A failure counts as an answer here too. Setting IsReady by hand does not, so callbacks keep
    // waiting until Report has run.
    void WhenReady(std::function<void(InitializationResult)> callback) override {
        if (_result) callback(*_result);
        else _waiting.push_back(std::move(callback));
    }
    bool Ready() const override { return IsReady; }
    const FakeConsentServiceConfig* ServiceConfig() const override { return &Config; }
    bool IsConsentRequiredInThisLocation() const override { return ConsentRequired; }
    bool ShouldCollectConsent() const override { return CollectConsent; }
    Engine::EventToken AddBasicConsentFormClosed(Handler h) override { return BasicClosed.Add(std::move(h)); }
    void RemoveBasicConsentFormClosed(Engine::EventToken t) override { BasicClosed.Remove(t); }
    Engine::EventToken AddAdvancedConsentFormClosed(Handler h) override { return AdvancedClosed.Add(std::move(h)); }
    void RemoveAdvancedConsentFormClosed(Engine::EventToken t) override { AdvancedClosed.Remove(t); }
    Engine::EventToken AddConsentUpdated(Handler h) override { return Updated.Add(std::move(h)); }
    void RemoveConsentUpdated(Engine::EventToken t) override { Updated.Remove(t); }
    std::optional<Area> CurrentArea() const override { return Region; }
    std::optional<ConsentMapType> ConsentMap() const override { return Map; }
    std::string TCString() const override { return Tc; }
    std::string ACString() const override { return Ac; }
    std::string CountryCode() const override { return Country; }
    std::string RegionCode() const override { return RegionName; }
    void Initialize() override {
        Calls.push_back("Initialize");
        if (UpdatesWhileStarting) Updated.Raise();
    }
    void ShowBasicConsentForm() override { Calls.push_back("ShowBasicConsentForm"); }
    void ShowAdvancedConsentForm() override { Calls.push_back("ShowAdvancedConsentForm"); }
    void LogTCFData() override { Calls.push_back("LogTCFData"); }
    void LogACData() override { Calls.push_back("LogACData"); }

private:
    std::optional<InitializationResult> _result;
    std::vector<std::function<void(InitializationResult)>> _waiting;
};

}  // namespace ConsentTest
