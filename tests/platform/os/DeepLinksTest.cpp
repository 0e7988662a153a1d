#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/os/DeepLinks.h"
#include "platform/os/OsStandIns.h"
#include "platform/sdk/kit/StandInRegistry.h"
#include "tests/platform/os/OsTestFixture.h"

using Engine::Application;
using Platform::Os::DeepLinks;

namespace {

// DeepLinks state is static and outlives a test, so it is reset on both sides of each one, inside
// the base fixture's own setup and teardown.
class DeepLinksTest : public OsTest::OsTest {
protected:
    void SetUp() override {
        OsTest::SetUp();
        DeepLinks::Reset();
        // Keeps the links in the order they open, so a test can compare both order and count.
        Application::deepLinkActivated.Add([this](std::string url) { opened.push_back(url); });
    }
    void TearDown() override {
        DeepLinks::Reset();
        OsTest::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_F(DeepLinksTest, TheFileSetsTheLaunchLinkAtOnceAndOpensTheRestOnTheClock) {
    std::string error;
    // The later link is listed first, so the result shows that due time and not file order
    // decides.
    ASSERT_TRUE(DeepLinks::LoadSimulationText(
        R"({"launchUrl": "pelliquin://start", "activations": [{"url": "pelliquin://b", "seconds": 2},
                                                              {"url": "pelliquin://a", "seconds": 0}]})",
        error))
        << error;
    EXPECT_EQ(Application::absoluteURL, "pelliquin://start");
    // The link due at 0 seconds counts as pending too; it waits for the clock to move.
    EXPECT_EQ(DeepLinks::Pending(), 2);
    EXPECT_TRUE(opened.empty()) << "nothing opens inside the load";
    world->Advance(1, 0.1);
    EXPECT_EQ(opened, std::vector<std::string>{"pelliquin://a"});
    // The clock now stands at 2.5 seconds in total, past the 2 seconds of the second link.
    world->Advance(1.5, 0.1);
    EXPECT_EQ(opened, (std::vector<std::string>{"pelliquin://a", "pelliquin://b"}));
    EXPECT_EQ(Application::absoluteURL, "pelliquin://b");
    EXPECT_EQ(DeepLinks::Pending(), 0);
}

TEST_F(DeepLinksTest, ABadFileChangesNothing) {
    DeepLinks::SetLaunchUrl("pelliquin://kept");
    // Two of these carry a good launch link next to a bad activation. The link must not be applied
    // before the whole text has been checked.
    const char* bad[] = {
        "[]",
        R"({"launchUrl": 3})",
        R"({"launch": "x"})",
        R"({"launchUrl": "pelliquin://new", "activations": [{"url": "", "seconds": 1}]})",
        R"({"launchUrl": "pelliquin://new", "activations": [{"url": "x", "seconds": -1}]})",
        R"({"activations": [{"url": "x", "seconds": 1, "extra": 1}]})",
        R"({"activations": {"url": "x"}})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(DeepLinks::LoadSimulationText(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_EQ(Application::absoluteURL, "pelliquin://kept");
    EXPECT_EQ(DeepLinks::Pending(), 0);
}

TEST_F(DeepLinksTest, ResetThroughTheRegistryDropsPendingActivationsAndTheLaunchLink) {
    Platform::Os::RegisterStandIns();
    const auto names = Platform::Sdk::StandInRegistry::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "DeepLinks"), 1);
    DeepLinks::SetLaunchUrl("pelliquin://start");
    ASSERT_TRUE(DeepLinks::ActivateAfter("pelliquin://later", 1));
    // A negative delay is refused by the return value and queues nothing.
    EXPECT_FALSE(DeepLinks::ActivateAfter("pelliquin://never", -0.5));
    Platform::Sdk::StandInRegistry::ResetAll();
    // Runs past the 1 second delay, so an activation that survived the reset would show up in
    // opened.
    world->Advance(2, 0.1);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Application::absoluteURL.empty());
}

TEST_F(DeepLinksTest, TheRegistryLoadsTheFileFromTheSimulationFolder) {
    Platform::Os::RegisterStandIns();
    // The process id keeps test processes that run side by side out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("pq_deeplinks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(folder / "DeepLinks.json") << R"({"launchUrl": "pelliquin://from-file"})";
    EXPECT_TRUE(Platform::Sdk::StandInRegistry::LoadSimulations(folder.string()).empty());
    EXPECT_EQ(Application::absoluteURL, "pelliquin://from-file");
    std::ofstream(folder / "DeepLinks.json") << "{";
    const auto bad = Platform::Sdk::StandInRegistry::LoadSimulations(folder.string());
    EXPECT_NE(std::find(bad.begin(), bad.end(), "DeepLinks"), bad.end());
    // The broken second file leaves the link from the first load in place.
    EXPECT_EQ(Application::absoluteURL, "pelliquin://from-file");
    std::filesystem::remove_all(folder);
}

}  // namespace
