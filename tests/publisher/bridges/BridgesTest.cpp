/*
 * Checks what the bridges share, by running one test body over a table that hands out each bridge
 * as its InitializationState base. That body takes a bridge offline, back online and through a
 * repeated Initialize; a second test registers the load hooks twice and boots the world to see
 * each bridge leave NotInitialized. The last test needs no bridge and pins the text that
 * DllClass::Log builds from its arguments.
 */
#include <gmock/gmock.h>

#include <functional>
#include <optional>

#include "engine/core/LoadHooks.h"
#include "publisher/bridges/BridgesRegistration.h"
#include "publisher/bridges/DllClass.h"
#include "publisher/bridges/OVAdmostBridge.h"
#include "publisher/bridges/OVEngineServicesBridge.h"
#include "publisher/bridges/OVFacebookBridge.h"
#include "publisher/bridges/OVFirebaseBridge.h"
#include "tests/publisher/bridges/BridgeFixture.h"

namespace BridgeTesting {
namespace {

using namespace OrvendellGames::Bridges;

// What every bridge shares: the hook, the framework's start rules.
struct BridgeCase {
    std::string name;
    // A function and not a reference, so Instance() is first called while the test runs, after
    // SetUp, and not while the table below is being built.
    std::function<OrvendellGames::Tinkwell::InitializationState&()> bridge;
    std::string logger;
};

class EveryBridge : public BridgeFixture, public testing::WithParamInterface<BridgeCase> {};

TEST_P(EveryBridge, OfflineFailsWithNoInternetThenStartsLateWhenOnline) {
    const BridgeCase& c = GetParam();
    // Settled first so that bridges which wait for consent are held back by the network alone.
    SettleConsent();
    Reach(Engine::NetworkReachability::NotReachable);
    auto& bridge = c.bridge();
    bridge.Initialize();
    // No frame is stepped: being offline has to fail the start inside Initialize.
    EXPECT_EQ(bridge.State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(bridge.FailureReason(), FailureReason::NoInternet);
    EXPECT_TRUE(Said(c.logger, "App is offline, will initialize again after being online."));
    // Coming back online is enough to restart the bridge; the test makes no second Initialize call
    // before LateInitialized is checked.
    Reach(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(bridge.LateInitialized());
    EXPECT_TRUE(Said(c.logger, "LateInitializing..."));
    ASSERT_TRUE(FramesUntil([&] { return bridge.State().Value() == InitializationResult::Initialized; }));
    // On a bridge that is already up, another call must only log that it was started.
    bridge.Initialize();
    EXPECT_TRUE(Said(c.logger, "Initialization already started or done!"));
}

// The return type is spelled out because a lambda without it would return a copy of the bridge,
// which cannot serve as the reference the function type promises.
const BridgeCase kBridges[] = {
    {"Admost", []() -> OrvendellGames::Tinkwell::InitializationState& { return OVAdmostBridge::Instance(); },
     "Admost Bridge"},
    {"Facebook",
     []() -> OrvendellGames::Tinkwell::InitializationState& { return OVFacebookBridge::Instance(); },
     "Facebook Bridge"},
    {"Firebase",
     []() -> OrvendellGames::Tinkwell::InitializationState& { return OVFirebaseBridge::Instance(); },
     "Firebase Bridge"},
    {"EngineServices",
     []() -> OrvendellGames::Tinkwell::InitializationState& { return OVEngineServicesBridge::Instance(); },
     "EngineBridge"},
};
INSTANTIATE_TEST_SUITE_P(Bridges, EveryBridge, testing::ValuesIn(kBridges),
                         [](const auto& info) { return info.param.name; });

TEST_F(BridgeFixture, HooksStartEachBridgeAfterTheFirstSceneOnce) {
    RegisterBridges();
    // Registering again must not add a second set of hooks; the list below would then hold eight
    // names in place of four.
    RegisterBridges();
    std::vector<std::string> names;
    // Other code may register hooks too, so only those of this phase whose name begins with "OV"
    // are kept. rfind with position 0 is a starts-with test.
    for (const auto& hook : Engine::LoadHooks::Registered())
        if (hook.Phase == Engine::LoadPhase::AfterSceneLoad && hook.Name.rfind("OV", 0) == 0)
            names.push_back(hook.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"OVAdmostBridge.Inject", "OVFacebookBridge.Inject",
                                               "OVFirebaseBridge.Init", "OVEngineServicesBridge.Init"}));
    // Each hook starts its bridge.
    world->Boot();
    // Consent is not settled in this test, so a bridge may still be waiting. The checks ask only
    // that its hook moved it out of NotInitialized.
    EXPECT_NE(OVFirebaseBridge::Instance().State().Value(), InitializationResult::NotInitialized);
    EXPECT_NE(OVEngineServicesBridge::Instance().State().Value(), InitializationResult::NotInitialized);
    EXPECT_NE(OVAdmostBridge::Instance().State().Value(), InitializationResult::NotInitialized);
    EXPECT_NE(OVFacebookBridge::Instance().State().Value(), InitializationResult::NotInitialized);
}

TEST(DllClass, JoinsEveryArgumentWithATrailingSeparator) {
    Engine::Log::StartCapture();
    const int* none = nullptr;
    const int two = 2;
    Iso::DllClass::Log(1, "a");
    // A call without arguments still logs one line, with no text and no separator.
    Iso::DllClass::Log();
    Iso::DllClass::Log(nullptr, true, 2.5, std::optional<int>{}, none, &two, std::string("b"));
    std::vector<std::string> lines;
    for (const auto& e : Engine::Log::Captured()) lines.push_back(e.Message);
    Engine::Log::StopCapture();
    // Each argument is followed by ", ", even when it prints as nothing. In the third line
    // nullptr, the empty optional and the null int pointer leave bare separators, &two prints the
    // 2 it points to, and true becomes "True": seven arguments, seven separators.
    EXPECT_EQ(lines, (std::vector<std::string>{"1, a, ", "", ", True, 2.5, , , 2, b, "}));
}

}  // namespace
}  // namespace BridgeTesting
