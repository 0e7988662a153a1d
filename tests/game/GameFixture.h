#pragma once
// What every game test starts from: the module fixture (a fresh world on the simulated clock,
// the log captured, the framework's and the game's statics reset through the reset registry,
// fresh stand-ins, a temporary settings store, Resources on the shipped assets; through the boot
// fixture, the boot's servers and bindings undone at the end), with every engine, module and
// game type registered and the game's random draws seeded. Helpers build the game scene from its
// shipped prefab, or boot the whole game on the shipped content as the executable does.
#include <filesystem>
#include <functional>
#include <string>

#include "app/boot/Boot.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "engine/media/MediaRegistration.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiComponents.h"
#include "game/GameRegistration.h"
#include "game/Scripts/Managers/GameManager.h"
#include "publisher/ads/DummyMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/crosspromo/CrossPromoRegistration.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/inventory/Item.h"
#include "publisher/localization/Globrin.h"
#include "publisher/localization/LocalizationRegistration.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/startup/StartupRegistration.h"
#include "tests/app/boot/BootFixture.h"

namespace GameTesting {

class GameFixture : public BootTesting::BootFixture {
protected:
    static constexpr int kSeed = 20240611;
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        BootFixture::SetUp();
        systemLanguage = Engine::SystemInfo::systemLanguage;
        Engine::SystemInfo::systemLanguage = "en";
        Engine::RegisterUiComponents();
        Engine::RegisterRenderComponents();
        Engine::RegisterPhysicsComponents();
        Engine::RegisterMediaComponents();
        Engine::RegisterMediaAssetTypes();
        Engine::AssetTypeRegistry::Register<Engine::Sprite>();
        Engine::AssetTypeRegistry::Register<Engine::Font>();
        Engine::AssetTypeRegistry::Register<Engine::Material>();
        Engine::AssetTypeRegistry::Register<OrvendellGames::DrumletModule::Item>();
        OrvendellGames::Localization::RegisterLocalization();
        OrvendellGames::GameUtilities::RegisterStartup();
        OrvendellGames::FlarimondModule::RegisterFlarimond();
        PelliquinStudio::RegisterGame();
        Engine::Random::InitState(kSeed);
    }
    void TearDown() override {
        Engine::SystemInfo::systemLanguage = systemLanguage;
        BootFixture::TearDown();
    }

    // The localization module started in a language, as the boot's hook starts it.
    static void StartLocalization(const std::string& code) {
        Engine::PlayerPrefs::SetString("PrefActiveLanguage", code);
        OrvendellGames::Localization::Globrin::Inject();
    }

    // A root prefab of the shipped content, instantiated into the scene under its own name.
    static Engine::GameObject* InstantiateShipped(const std::string& path) {
        auto prefab = Engine::Resources::Load<Engine::Prefab>(path);
        if (!prefab || !prefab->Root()) return nullptr;
        Engine::GameObject* root = prefab->Instantiate();
        root->name = prefab->Root()->name;
        return root;
    }

    // The game scene from its shipped prefab, one frame on: its hub has initialized.
    PelliquinStudio::Scripts::GameManager* BuildGameScene() {
        Engine::GameObject* root = InstantiateShipped("Prefabs/Game");
        if (!root) return nullptr;
        Step(kFrame);
        return root->GetComponent<PelliquinStudio::Scripts::GameManager>();
    }

    // Fast frames for the given seconds of game time.
    void Play(double seconds) { world->Advance(seconds, kFrame); }

    // The ads module started on the simulated mediation service, a rewarded video loading at
    // once; the service's settings, which decide whether a video is watched.
    OrvendellGames::ZelvarModule::DummyMediationServiceConfig* StartAdsOnTheSimulatedService() {
        namespace Z = OrvendellGames::ZelvarModule;
        Z::DummyMediationService::Inject();
        auto* settings = &Z::DummyMediationService::Instance().Settings();
        settings->LoadRewardedVideoDelay = 0;
        OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
        OrvendellGames::DrumletModule::Drumlet::Instance().Initialize();
        Z::Zelvar::Instance().Initialize();
        Play(0.5);
        return settings;
    }

    // The whole game booted as `pelliquin --fast` boots it, with this test's data folder.
    App::Boot::Result BootGame() {
        App::Boot::Options options = Options();
        options.SimulationDir.clear();  // the shipped simulation
        return App::Boot::Start(*world, options);
    }
    // Fast frames (1 / targetFrameRate each, as a --fast run takes them) until the predicate
    // holds (bounded); true when it held.
    bool StepFastUntil(const std::function<bool()>& done, int frames = 6000) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) return true;
            App::Boot::StepFast(*world);
        }
        return done();
    }

private:
    std::string systemLanguage;
};

}  // namespace GameTesting
