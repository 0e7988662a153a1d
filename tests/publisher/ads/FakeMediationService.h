/*
 * Gives tests an ad back end with no SDK behind it. The service hands out the same three ad
 * objects that it keeps in public fields, so a test sets their flags, raises their events and
 * reads their counters while the module works with them through the interface. A callback passed
 * to WhenReady just waits in a queue until Answer or AnswerFromWorker empties it, so the code
 * under test has to register first and be answered after.
 */
#pragma once
// A mediation service the test drives by hand: it answers its start when told (on the main thread
// or from a thread of its own), counts the calls its ads get, and raises their events on demand.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "publisher/ads/IMediationService.h"

namespace AdsTesting {

namespace Z = OrvendellGames::ZelvarModule;
using OrvendellGames::Tinkwell::InitializationResult;

class FakeConfig : public Z::IMediationServiceConfig {
public:
    std::string ApplicationID() const override { return "app"; }
    std::string BannerID() const override { return "banner"; }
    std::string InterstitialID() const override { return "inter"; }
    std::string RewardedVideoID() const override { return "rewarded"; }
    bool IsChildApp() const override { return false; }
};

template <class Base>
class FakeAdBase : public Base {
public:
    bool enabled = true, loaded = false, loading = false, showing = false;
    int loads = 0, shows = 0;
    std::vector<std::optional<std::string>> tags;
    Z::AdDTO::Ptr data;

    bool Enabled() const override { return enabled; }
    bool IsLoaded() const override { return loaded; }
    bool IsLoading() const override { return loading; }
    bool IsShowing() const override { return showing; }
    Z::AdDTO::Ptr Data() const override { return data; }
    Z::AdRevenueDTO::Ptr RevenueData() const override { return nullptr; }
    Z::AdErrorDTO::Ptr ErrorData() const override { return nullptr; }
    void Initialize() override {}
    // Counts and nothing more: loaded and loading keep their values and no event is raised, so the
    // test plays the outcome itself.
    void Load() override { ++loads; }
    void Show(const std::optional<std::string>& tag) override {
        ++shows;
        tags.push_back(tag);
    }
};

class FakeFullScreenAd : public FakeAdBase<Z::IAdFullScreen> {};

class FakePartialScreenAd : public FakeAdBase<Z::IAdPartialScreen> {
public:
    int hides = 0;
    bool IsDestroyed() const override { return false; }
    // Unlike the full-screen fake, this one marks itself as showing, so IsShowing agrees with the
    // last Show or Hide.
    void Show(const std::optional<std::string>& tag) override {
        FakeAdBase::Show(tag);
        showing = true;
    }
    void Hide() override {
        ++hides;
        showing = false;
    }
    void Destroy() override {}
};

class FakeMediationService : public Z::IMediationService<FakeConfig> {
public:
    std::shared_ptr<FakePartialScreenAd> banner = std::make_shared<FakePartialScreenAd>();
    std::shared_ptr<FakeFullScreenAd> interstitial = std::make_shared<FakeFullScreenAd>();
    std::shared_ptr<FakeFullScreenAd> rewarded = std::make_shared<FakeFullScreenAd>();
    int initializeCalls = 0;
    bool ready = false;

    // Queues even when ready is already true; a callback added after one answer waits for the
    // next.
    void WhenReady(std::function<void(InitializationResult)> callback) override { _waiting.push_back(std::move(callback)); }
    bool Ready() const override { return ready; }
    std::string SDKVersion() const override { return "fake"; }
    const FakeConfig& ServiceConfig() const override { return _config; }
    void Initialize() override { ++initializeCalls; }
    void OpenDebugMenu() override {}
    std::shared_ptr<Z::IAdPartialScreen> Banner() override { return banner; }
    std::shared_ptr<Z::IAdFullScreen> Interstitial() override { return interstitial; }
    std::shared_ptr<Z::IAdFullScreen> RewardedVideo() override { return rewarded; }

    // Answers every waiting callback where it is called.
    void Answer(InitializationResult result) {
        // Set before the callbacks run, so one that asks Ready() sees the new state.
        ready = result == InitializationResult::Initialized;
        // Moved out first: a callback that calls WhenReady again then appends to the emptied
        // member, not to the vector the loop is walking.
        auto waiting = std::move(_waiting);
        _waiting.clear();
        for (auto& callback : waiting) callback(result);
    }
    // The same from a thread of its own, joined before it returns.
    void AnswerFromWorker(InitializationResult result) {
        // The callbacks run on the worker while the caller is blocked in join, so the caller can
        // read their effects afterwards without a lock; a callback that waited for the calling
        // thread would hang.
        std::thread worker([this, result] { Answer(result); });
        worker.join();
    }

private:
    FakeConfig _config;
    std::vector<std::function<void(InitializationResult)>> _waiting;
};

}  // namespace AdsTesting
