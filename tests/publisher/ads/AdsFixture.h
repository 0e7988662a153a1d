#pragma once
// The ads module on the shipped configuration, online, with the remote-configuration module
// answering at once (it has no provider, so it fails at its start, which lets the ads module go on),
// the inventory on its shipped configuration, and the analytics recorders registered.
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "publisher/ads/DummyMediationService.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/BannerAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/publisher/ModuleFixture.h"
#include "tests/publisher/ads/FakeMediationService.h"
#include "tests/publisher/ads/RecordingAnalytics.h"

namespace AdsTesting {

using OrvendellGames::DrumletModule::Drumlet;
using OrvendellGames::SolvaneModule::Solvane;
using OrvendellGames::Tinkwell::FailureReason;
using Z::AdCallback;
using Z::DummyMediationService;
using Z::Zelvar;

class AdsFixture : public ModuleTesting::ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        Reach(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        RegisterRecorders(journal);
    }

    static void StartRemoteConfiguration() { Solvane::Instance().Initialize(); }
    static void StartInventory() { Drumlet::Instance().Initialize(); }
    // The module with whatever service is registered; remote configuration and the inventory answer first.
    void StartZelvar() {
        StartRemoteConfiguration();
        StartInventory();
        Zelvar::Instance().Initialize();
    }
    // The simulated service registered, with a load delay of 0 unless set otherwise.
    Z::DummyMediationServiceConfig& UseDummy() {
        DummyMediationService::Inject();
        return DummyMediationService::Instance().Settings();
    }
    std::shared_ptr<FakeMediationService> UseFake() {
        auto fake = std::make_shared<FakeMediationService>();
        Zelvar::RegisterService(fake);
        return fake;
    }
    static Z::ZelvarConfig& Config() { return *Zelvar::Config(); }
    static Z::RewardedVideoAd& Rewarded() { return Zelvar::RewardedVideo(); }
    // A logger's messages without the line ending the logger appends.
    static std::vector<std::string> Said(const std::string& tag) {
        std::vector<std::string> out;
        for (auto& line : Lines(tag)) out.push_back(line.substr(0, line.find('\n')));
        return out;
    }
    // Simulated seconds in frames of 0.1 s.
    void Advance(double seconds) { world->Advance(seconds, 0.1); }

    Journal journal;
};

}  // namespace AdsTesting
