/*
 * Plays the first level with its ad placement hidden and then shown, taps the placement's centre,
 * and compares how many client interactions and page openings the tap caused. Each case boots anew
 * and waits for both the game and the advertising client before it touches the level.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/boot/Boot.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "platform/os/UrlOpener.h"
#include "platform/sdk/gadsme/GadsmePlacement.h"
#include "platform/sdk/gadsme/GadsmeSDK.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using Platform::Sdk::GadsmeSDK;

// The shipped first level carries an in-level ad placement. The game keeps it hidden; a run with
// --show-ad-placements shows it, and a tap there reaches the advertising client, which opens the
// advertiser's page as assets/Simulation/Gadsme.json says.
struct PlacementCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    std::string name;
    bool show;
    bool shown;
    // Expected both as client interactions and as page openings, since one shown tap causes one of
    // each.
    size_t interactions;
};

class InLevelAdE2ETest : public BootTesting::BootFixture, public testing::WithParamInterface<PlacementCase> {};

TEST_P(InLevelAdE2ETest, ATapOnTheFirstLevelsPlacementReachesTheClientOnlyWhereItIsShown) {
    const PlacementCase& c = GetParam();
    Boot::Options options = Options();
    options.SimulationDir.clear();
    options.ShowAdPlacements = c.show;
    ASSERT_TRUE(Boot::Start(*world, options).Ok());
    // Either condition may come first, so the loop waits for both, for at most 7200 frames; the
    // two assertions after it tell which one was missing.
    for (int frame = 0; frame < 120 * 60 && !(Boot::GameStarted() && GadsmeSDK::IsInitialized()); ++frame) Boot::StepFast(*world);
    ASSERT_TRUE(Boot::GameStarted());
    ASSERT_TRUE(GadsmeSDK::IsInitialized());
    auto* hub = PelliquinStudio::Scripts::GameManager::Instance();
    PelliquinStudio::Scripts::LevelBehaviour* level = hub && hub->LevelManager ? hub->LevelManager->CurrentLevel() : nullptr;
    ASSERT_NE(level, nullptr);
    // The argument true includes inactive objects. The hidden case needs it, because its placement
    // must be found before it can be checked as inactive.
    auto* placement = level->GetComponentInChildren<Platform::Sdk::GadsmePlacement>(true);
    ASSERT_NE(placement, nullptr) << "the first level carries no placement";
    EXPECT_EQ(placement->placementId, "level1-billboard");
    EXPECT_EQ(placement->gameObject()->activeInHierarchy(), c.shown);

    // Both counts are taken before the tap and subtracted afterwards, so calls made during
    // start-up do not affect the result.
    const size_t opened = Platform::Os::UrlOpener::Calls().Count("OpenURL");
    const size_t interacted = GadsmeSDK::Instance().Calls().Count("Interact");
    Engine::InputSimulator input;
    input.Tap(placement->GetComponent<Engine::RectTransform>()->ScreenRect().center());
    input.Play(Boot::FastFrame());
    // Gives the tap some frames to travel through input and client before the counts are read.
    for (int frame = 0; frame < 10; ++frame) Boot::StepFast(*world);
    EXPECT_EQ(GadsmeSDK::Instance().Calls().Count("Interact") - interacted, c.interactions);
    EXPECT_EQ(Platform::Os::UrlOpener::Calls().Count("OpenURL") - opened, c.interactions);
    // The hidden case expects no opening, so there is no address to compare.
    if (c.interactions) {
        EXPECT_EQ(Platform::Os::UrlOpener::Calls().Last("OpenURL")->Arg("url"), "https://www.example.com/advertiser");
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, InLevelAdE2ETest,
                         testing::Values(PlacementCase{"TheGameKeepsItHidden", false, false, 0},
                                         PlacementCase{"ShownForADeveloperRun", true, true, 1}),
                         [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

}  // namespace
