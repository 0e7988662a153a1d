/*
 * Replaces the Firebase, Adjust and Facebook back ends with recorders that report ready at once
 * and write to the same Journal, so the entries keep the order of the calls across services. A
 * test registers them, runs the ads module, then reads the journal by name, by prefix or by
 * parameter. Operations with an empty body leave no trace, so their absence from the journal
 * proves nothing.
 */
#pragma once
// Analytics services that record what the ads module sends them, in one shared journal, as
// "<service>:<operation or event>" with the parameters.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/IFacebookAnalyticsService.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"

namespace AdsTesting {

using OrvendellGames::Utilities::AnalyticsParameters;
using OrvendellGames::Utilities::AnalyticsValue;
namespace Q = OrvendellGames::QuintrelModule;

// Custom events leave Arguments empty. The typed ad operations fill it in the order of their own
// parameters, so index 0 of an "Adjust:AdRevenue" entry is the revenue.
struct Sent {
    std::string What;                            // "Firebase:ecpmGreaterThan500"
    std::optional<AnalyticsParameters> Parameters;  // none when sent without
    std::vector<AnalyticsValue> Arguments;       // the typed operations' values
};

// A parameter of a sent event; null when absent.
inline AnalyticsValue Param(const Sent& sent, const std::string& key) {
    // An event sent without parameters and one that lacks the key give the same result; look at
    // Parameters itself to tell them apart.
    if (!sent.Parameters) return {};
    const AnalyticsValue* value = sent.Parameters->Find(key);
    return value ? *value : AnalyticsValue();
}

class Journal {
public:
    std::vector<Sent> Calls;
    // A send of this text throws instead of being recorded.
    std::string ThrowAt;
    void Add(std::string what, Q::EventParameters parameters = {}, std::vector<AnalyticsValue> arguments = {}) {
        // The whole text is compared, service prefix included, as in "Adjust:AdRevenue". The
        // exception leaves through the service call that the module made, and nothing is appended,
        // so the entries show which sends still got through.
        if (what == ThrowAt) throw std::runtime_error("back end refused " + what);
        Calls.push_back(Sent{std::move(what), parameters.Copy(), std::move(arguments)});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : Calls) out.push_back(c.What);
        return out;
    }
    // The calls whose text starts with prefix.
    std::vector<Sent> Starting(const std::string& prefix) const {
        std::vector<Sent> out;
        // rfind with position 0 tests the start of the text alone. "Adjust:ECPM:" thus gathers the
        // eCPM events whatever their names, while the same words later in a text do not match.
        for (const auto& c : Calls)
            if (c.What.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

// The base is virtual so that, joined with a service interface that also derives virtually from
// it, there is one IAsyncInitialize and this WhenReady serves it.
class ReadyAtOnce : public virtual OrvendellGames::Tinkwell::IAsyncInitialize {
public:
    void WhenReady(std::function<void(OrvendellGames::Tinkwell::InitializationResult)> callback) override {
        // The callback runs inside the call, before WhenReady returns. An empty one is skipped,
        // since calling an empty std::function throws.
        if (callback) callback(OrvendellGames::Tinkwell::InitializationResult::Initialized);
    }
};

class RecordingFirebase : public Q::IFirebaseAnalyticsService, public ReadyAtOnce {
public:
    explicit RecordingFirebase(Journal& journal) : _j(journal) {}
    void Initialize() override {}
    bool Ready() const override { return true; }
    void SendCustom(const std::string& name, Q::EventParameters p) override { _j.Add("Firebase:" + name, p); }
    void SetUserId(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    Engine::Task<std::string> GetFirebaseAnalyticsInstanceIdAsync() override { co_return std::string(); }
    void SendAppOpen(Q::EventParameters) override {}
    void SendAdImpression(double revenue, const std::string& network, const std::string& unit, const std::string& format,
                          const std::string& sdk, const std::string& currency, Q::EventParameters extra) override {
        // The extra parameters go to Parameters and the six typed values to Arguments, with
        // revenue at index 0 and currency at 5.
        _j.Add("Firebase:AdImpression", extra, {revenue, network, unit, format, sdk, currency});
    }
    void SendEarnVirtualCurrency(const std::string&, int64_t, Q::EventParameters) override {}
    void SendEarnVirtualCurrency(const std::string&, double, Q::EventParameters) override {}
    void SendLevelStart(const std::string&, Q::EventParameters) override {}
    void SendLevelEnd(const std::string&, bool, Q::EventParameters) override {}
    void SendLevelUp(int64_t, Q::EventParameters) override {}
    void SendLevelUp(int64_t, const std::string&, Q::EventParameters) override {}
    void SendScreenView(const std::string&, const std::string&, Q::EventParameters) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, int64_t, Q::EventParameters) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, double, Q::EventParameters) override {}
    void SendTutorialBegin(Q::EventParameters) override {}
    void SendTutorialEnd(Q::EventParameters) override {}

private:
    // A reference, not a share: the journal has to outlive the recorder and whatever still sends
    // through it.
    Journal& _j;
};

class RecordingAdjust : public Q::IAdjustAnalyticsService, public ReadyAtOnce {
public:
    explicit RecordingAdjust(Journal& journal) : _j(journal) {}
    void Initialize() override {}
    bool Ready() const override { return true; }
    void SendCustom(const std::string& name, Q::EventParameters p) override { _j.Add("Adjust:" + name, p); }
    void SendAdRevenue(double revenue, const std::string& network, const std::string& unit, const std::string& placement,
                       const std::string& sdk, const std::string& currency) override {
        // Index 3 is the placement here, where Firebase's impression has the format; the other
        // positions agree.
        _j.Add("Adjust:AdRevenue", {}, {revenue, network, unit, placement, sdk, currency});
    }
    void SendECPMEvent(const std::string& name, double ecpm, const std::string& currency) override {
        // The event's name is part of the text, so a test can look for one eCPM event exactly or
        // for the group by prefix.
        _j.Add("Adjust:ECPM:" + name, {}, {ecpm, currency});
    }
    void UpdateConversion(const Q::Models::ConversionValue&) override {}
    Engine::Task<std::shared_ptr<const Q::Services::Adjust::IAttributionInfo>> GetAttribution() override {
        // Completes with a null attribution, so code that awaits it goes on without one.
        co_return nullptr;
    }
    void SetAttributionChangeCallback(Q::Services::Adjust::AttributionChangedDelegate) override {}

private:
    Journal& _j;
};

class RecordingFacebook : public Q::IFacebookAnalyticsService, public ReadyAtOnce {
public:
    explicit RecordingFacebook(Journal& journal) : _j(journal) {}
    void Initialize() override {}
    bool Ready() const override { return true; }
    void SendCustom(const std::string& name, Q::EventParameters p) override { _j.Add("Facebook:" + name, p); }
    // Drops the optional number and records the same text as the overload above, so a test cannot
    // tell from the journal which of the two was called.
    void SendCustom(const std::string& name, std::optional<float>, Q::EventParameters p) override {
        _j.Add("Facebook:" + name, p);
    }
    void SendAchievedLevel(const std::string&) override {}
    void SendCompletedRegistration(const std::string&) override {}
    void SendCompletedTutorial(const std::string&, bool) override {}
    void SendSpentCredits(const std::string&, const std::string&, double) override {}
    void SendUnlockedAchievement(const std::string&) override {}
    void SendAdImpression(float value, const std::string& currency) override {
        // The value comes in as a float and is already rounded to single precision: 0.1f widened
        // to double does not equal 0.1, so compare with a float or a tolerance.
        _j.Add("Facebook:AdImpression", {}, {value, currency});
    }

private:
    Journal& _j;
};

// Registers the three recorders with the analytics module; they live as long as the journal's owner.
inline void RegisterRecorders(Journal& journal) {
    Q::Quintrel::RegisterService(std::make_shared<RecordingFirebase>(journal));
    Q::Quintrel::RegisterService(std::make_shared<RecordingAdjust>(journal));
    Q::Quintrel::RegisterService(std::make_shared<RecordingFacebook>(journal));
}

}  // namespace AdsTesting
