#pragma once
// What the autoplay tests of the game's screens start from: the fixture levels, the driver run
// frame by frame with its lines kept, and the ads module on its simulated service.
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "publisher/ads/DummyMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/game/LevelFixture.h"

namespace AutoplayTesting {

class AutoplayFixture : public GameTesting::LevelFixture {
protected:
    using Settings = OrvendellGames::ZelvarModule::DummyMediationServiceConfig;

    void SetUp() override {
        LevelFixture::SetUp();
        UseFixtureLevels();
    }
    // The ads module on its simulated service, whose settings `configure` sets first.
    static void StartAds(const std::function<void(Settings&)>& configure = {}) {
        namespace Z = OrvendellGames::ZelvarModule;
        Z::DummyMediationService::Inject();
        if (configure) configure(Z::DummyMediationService::Instance().Settings());
        OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
        OrvendellGames::DrumletModule::Drumlet::Instance().Initialize();
        Z::Zelvar::Instance().Initialize();
    }
    // Frames of the game with the driver looking before each, until it is done (bounded).
    bool Drive(App::Autoplay::AutoplayDriver& driver, int maxFrames = 120 * 120) {
        for (int frame = 0; frame < maxFrames && !driver.Done(); ++frame) {
            driver.Tick();
            world->Step(Frame());
        }
        return driver.Done();
    }
    // The driver's lines that start so.
    int Said(const std::string& start) const {
        int n = 0;
        for (const auto& line : lines) n += line.rfind(start, 0) == 0;
        return n;
    }
    App::Autoplay::AutoplayDriver::Print Keep() {
        return [this](const std::string& line) { lines.push_back(line); };
    }

    std::vector<std::string> lines;
};

}  // namespace AutoplayTesting
