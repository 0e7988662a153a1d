/*
 * Runs the update check end to end in a simulated world: a launch sets the installed version,
 * feeds a minimum version and a force flag through a fake remote-configuration provider, and the
 * tests then look at the popup, the module's state and the opened store links. The order within a
 * launch matters: values first, then the module, which waits for remote configuration, then remote
 * configuration, then a world step. The table test varies the versions; the single tests drive the
 * popup further with taps, the back key and simulated time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/data/DebugPanel.h"
#include "engine/input/InputSimulator.h"
#include "publisher/forcedupdate/Brakkon.h"
#include "publisher/forcedupdate/UpdateRequiredPopup.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "tests/publisher/ModuleFixture.h"
#include "tests/publisher/PopupTypes.h"
#include "tests/publisher/remoteconfig/SolvaneFixture.h"

namespace {

using OrvendellGames::BrakkonModule::Brakkon;
using OrvendellGames::BrakkonModule::BrakkonConfig;
using OrvendellGames::BrakkonModule::UpdateRequiredPopup;
using OrvendellGames::SolvaneModule::RemoteValue;
using OrvendellGames::SolvaneModule::Solvane;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;
using OrvendellGames::Tinkwell::Managers::GlobalEventsManager;

// The shipped popup on 1080 x 1920: the update buttons (forced and optional) share one place, the
// skip button sits below them.
constexpr Engine::Vector2 kUpdateButton{540, 760};
constexpr Engine::Vector2 kSkipButton{540, 580};
// Expected as the URL opened by the popup's update buttons and by the debug panel, so a changed
// store link in the configuration needs the same change here.
constexpr const char* kPlayStore = "https://play.google.com/store/apps/details?id=com.pelliquinstudio.puzzle";

class ForcedUpdateTest : public ModuleTesting::ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        ModuleTesting::RegisterPopupTypes();
        Engine::ComponentRegistry::Register<UpdateRequiredPopup>();
        GlobalEventsManager::Inject();
        // The lambda reads the flag each time it is called, which lets PressBackKey press and
        // release the key around one step. It captures this, so it is usable only while the
        // fixture lives.
        GlobalEventsManager::SetBackKeySource([this] { return backKeyDown; });
        closings = UpdateRequiredPopup::Closed.Add([this] { ++closed; });
        // The fixture keeps its own share, so a launch can still fill in values after the provider
        // is registered and before Solvane starts.
        provider = std::make_shared<SolvaneTesting::FakeProvider>();
        // Under the name the shipped configuration maps the module's keys to.
        Solvane::RegisterService("FirebaseRemoteConfigService", provider);
    }
    void TearDown() override {
        // The version is a static that outlives the fixture; without this a later test would start
        // with the version of the last launch.
        Engine::Application::version = savedVersion;
        ModuleFixture::TearDown();
    }

    // What one launch does: the module's hook (it registers its configuration), the start the
    // start-up sequencer makes, then remote configuration with the provider's values.
    void Launch(const std::string& installed, const std::string& minimum, bool force) {
        // Version and remote values are in place before anything starts, so the comparison sees
        // the values of this launch.
        Engine::Application::version = installed;
        provider->values["minimumVersion"] = RemoteValue(minimum);
        provider->values["forceUpdate"] = RemoteValue(force);
        Inject();
        // Brakkon has started by now and is waiting for Solvane; this ends the wait, and the step
        // after it gives the check a frame before a test looks.
        Solvane::Instance().Initialize();
        world->Step(0.1);
    }
    // The hook, then the start: the shipped configuration leaves that to the start-up sequencer.
    static void Inject() {
        Brakkon::Inject();
        Brakkon::Instance().Initialize();
    }
    static InitializationResult State() { return Brakkon::Instance().State().Value(); }
    // Null when no popup is in the world, which is how the tests tell that none was shown.
    static UpdateRequiredPopup* Popup() { return Engine::FindObjectOfType<UpdateRequiredPopup>(); }
    // The popup of a launch that must show one.
    Engine::Ref<Engine::GameObject> LaunchWithPopup(bool force) {
        // 1.4.0 is below 1.5.0, so a popup is due either way; force only picks its kind.
        Launch("1.4.0", "1.5.0", force);
        UpdateRequiredPopup* popup = Popup();
        // An ASSERT needs a function that returns void, so this one only records the failure. The
        // empty Ref returned then stops the test at the caller's ASSERT_TRUE.
        EXPECT_NE(popup, nullptr);
        // The Ref turns false once the object is destroyed, so a test can hold it across the close
        // and see when the popup goes.
        return Engine::Ref<Engine::GameObject>(popup ? popup->gameObject() : nullptr);
    }
    // An unset button counts as hidden, and the null is never followed.
    static bool Shown(const Engine::Ref<Engine::Button>& button) { return button && button->gameObject()->activeSelf(); }
    void Tap(Engine::Vector2 p) {
        input.Tap(p);
        input.Play();
    }
    // Holds the key for a single 0.01 s step, so one call stands for one press; later steps find
    // it up again.
    void PressBackKey() {
        backKeyDown = true;
        world->Step(0.01);
        backKeyDown = false;
    }

    // Read while the fixture is constructed, before a launch can change the version.
    std::string savedVersion = Engine::Application::version;
    std::shared_ptr<SolvaneTesting::FakeProvider> provider;
    Engine::InputSimulator input;
    bool backKeyDown = false;
    int closed = 0;
    Engine::EventToken closings;
};

// The installed version against the remote minimum: a popup only when the minimum is greater; a
// minimum that does not parse (a suffix, a part past the 32-bit range, nothing) asks for nothing.
struct VersionCase {
    std::string name;
    std::string installed;
    std::string minimum;
    bool force;
    // The expected outcome; the fields above it are the case's label and the input of the launch.
    bool popup;
};
// GoogleTest finds this by the argument's namespace and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }
class VersionTable : public ForcedUpdateTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionTable, PopupOnlyForAnOlderInstall) {
    const VersionCase& c = GetParam();
    Launch(c.installed, c.minimum, c.force);
    // Rules out that a case has no popup merely because the minimum never reached the
    // configuration.
    ASSERT_EQ(Brakkon::Config()->minimumVersion, c.minimum) << "the remote value is bound";
    UpdateRequiredPopup* popup = Popup();
    ASSERT_EQ(popup != nullptr, c.popup);
    // A popup holds the module in Initializing until the player answers; without one the launch is
    // already finished.
    EXPECT_EQ(State(), c.popup ? InitializationResult::Initializing : InitializationResult::Initialized);
    if (!popup) return;
    EXPECT_EQ(popup->IsForced(), c.force);
    EXPECT_EQ(Shown(popup->updateButton), c.force);
    EXPECT_EQ(Shown(popup->updateSoftButton), !c.force);
    EXPECT_EQ(Shown(popup->skipVersionButton), !c.force);
    // Only the optional popup claims the back key, under its own name; a forced one leaves the
    // owner empty.
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), c.force ? "" : "UpdateRequiredPopup");
}

// In MissingPartIsLower 1.5 ranks below 1.5.0, as an absent part is less than a zero; 1.6 against
// 1.5.0 is settled at the second part, so its missing third does not matter. 2147483648 is one
// more than a signed 32-bit integer holds. The cases without a popup all pass force as true, which
// shows that the flag alone does not bring one up.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionTable,
    ::testing::Values(VersionCase{"OlderOptional", "1.4.0", "1.5.0", false, true},
                      VersionCase{"OlderForced", "1.4.0", "1.5.0", true, true},
                      VersionCase{"Same", "1.5.0", "1.5.0", true, false},
                      VersionCase{"Newer", "1.6", "1.5.0", true, false},
                      VersionCase{"MissingPartIsLower", "1.5", "1.5.0", false, true},
                      VersionCase{"OlderRevision", "1.5.0.1", "1.5.0.2", false, true},
                      VersionCase{"BetaDoesNotParse", "1.4.0", "1.5.0-beta", true, false},
                      VersionCase{"OverflowingPart", "1.4.0", "1.2147483648.0", true, false},
                      VersionCase{"EmptyMinimum", "1.4.0", "", true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ForcedUpdateTest, SkippingTheOptionalPopupReportsThenDestroysItAfterTheClose) {
    Engine::Ref<Engine::GameObject> popup = LaunchWithPopup(false);
    ASSERT_TRUE(popup);
    world->Advance(2.0, 0.05);
    Tap(kSkipButton);
    // The report and the close event come with the tap; only the destruction of the object waits
    // for the closing animation.
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(closed, 1);
    // The 2.0 s advanced before the tap are the response time; the margin takes in the short steps
    // around them, such as the 0.1 s step of the launch.
    EXPECT_NEAR(Brakkon::Instance().UserResponseDuration(), 2.0, 0.2);
    EXPECT_TRUE(popup->GetComponent<UpdateRequiredPopup>()->animator->GetCurrentAnimatorStateInfo().IsName("Closing"));
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), "");
    // Two advances of 0.1 s bracket the end of the close: the object must outlast the first and be
    // gone after the second.
    world->Advance(0.1, 0.02);
    EXPECT_TRUE(popup) << "still closing";
    world->Advance(0.1, 0.02);
    EXPECT_FALSE(popup);
}

TEST_F(ForcedUpdateTest, TapAndBackKeyWithinTheCloseSkipOnce) {
    Engine::Ref<Engine::GameObject> popup = LaunchWithPopup(false);
    ASSERT_TRUE(popup);
    int reports = 0;
    // Subscribed after the launch, so the skip's report is the only one expected; calls with the
    // init flag set are not counted.
    Brakkon::Instance().State().Subscribe([&](bool init, InitializationResult) { reports += init ? 0 : 1; });
    Tap(kSkipButton);
    GlobalEventsManager::ActiveUI("UpdateRequiredPopup");  // as if the close had not let go of the key
    // The popup is already closing when this second skip arrives, so it must neither raise Closed
    // again nor report again.
    PressBackKey();
    world->Advance(0.3, 0.02);
    EXPECT_FALSE(popup);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(reports, 1);
}

TEST_F(ForcedUpdateTest, BackKeySkipsTheOptionalPopupOnlyWhileItOwnsTheKeyAndTheSystemButtonIsOn) {
    ASSERT_TRUE(LaunchWithPopup(false));
    // With another view named as the owner, the press must pass the popup by.
    GlobalEventsManager::ActiveUI("PrivacyPolicyView");
    PressBackKey();
    EXPECT_EQ(closed, 0);
    GlobalEventsManager::ActiveUI("UpdateRequiredPopup");
    Brakkon::Config()->_androidSystemBackButtonEnabled = false;
    PressBackKey();
    EXPECT_EQ(closed, 0) << "the system back button is off";
    // Nothing but the switch changes between the two presses, so the switch alone explains the
    // different result.
    Brakkon::Config()->_androidSystemBackButtonEnabled = true;
    PressBackKey();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(State(), InitializationResult::Initialized);
}

TEST_F(ForcedUpdateTest, ForcedPopupOnlyOpensTheStoreAndNeverReports) {
    Engine::Ref<Engine::GameObject> popup = LaunchWithPopup(true);
    ASSERT_TRUE(popup);
    // A forced popup does not claim the key itself; handing it over by name shows that even as the
    // owner it ignores the press.
    GlobalEventsManager::ActiveUI("UpdateRequiredPopup");
    PressBackKey();
    Tap(kSkipButton);  // hidden
    Tap(kUpdateButton);
    world->Advance(10.0, 0.1);
    EXPECT_TRUE(popup);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(State(), InitializationResult::Initializing);
    // Exactly one entry: neither the back key nor the tap where the skip button would be has
    // opened the store.
    EXPECT_EQ(Engine::Application::OpenedUrls(), std::vector<std::string>{kPlayStore});
}

TEST_F(ForcedUpdateTest, OptionalUpdateButtonOpensTheStoreAndKeepsThePopup) {
    ASSERT_TRUE(LaunchWithPopup(false));
    Tap(kUpdateButton);
    EXPECT_EQ(Engine::Application::OpenedUrls(), std::vector<std::string>{kPlayStore});
    EXPECT_NE(Popup(), nullptr);
    // Opening the store is no answer to the popup, so the module goes on waiting.
    EXPECT_EQ(State(), InitializationResult::Initializing);
}

TEST_F(ForcedUpdateTest, MissingTemplateIsAnErrorAndReportsInitialized) {
    Brakkon::Config()->brakkonPopupTemplate.reset();
    Launch("1.4.0", "1.5.0", true);
    EXPECT_EQ(Popup(), nullptr);
    // Without a popup there is no button that could end the wait, so the module finishes the start
    // even for a forced update.
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_TRUE(Logged("The brakkonPopupTemplate of BrakkonConfig is missing; no update popup is shown"));
}

TEST_F(ForcedUpdateTest, WaitsForRemoteConfigurationWhateverItReports) {
    Engine::Application::version = "1.4.0";
    // Launch would start Solvane straight away; starting the module alone lets the test see it
    // wait.
    Inject();
    EXPECT_TRUE(Logged("Solvane is required for Brakkon. Will continue after Solvane initialization"));
    EXPECT_EQ(State(), InitializationResult::Initializing);
    provider->result = InitializationResult::FailedToInitialize;
    Brakkon::Config()->minimumVersion = "1.5.0";  // the shipped or cached value serves
    // The provider holds the same minimum as the configuration, so the result is the same whether
    // or not a failed provider's values are bound.
    provider->values["minimumVersion"] = RemoteValue(std::string("1.5.0"));
    Solvane::Instance().Initialize();
    world->Step(0.1);
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(ForcedUpdateTest, DisabledConfigurationFailsWithoutACheck) {
    Brakkon::Config()->enabled = false;
    // These versions would bring up a forced popup if they were compared, so its absence shows
    // that the check did not run.
    Launch("1.4.0", "1.5.0", true);
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Brakkon::Instance().FailureReason(), FailureReason::Disabled);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ForcedUpdateTest, DebugPanelShowsTheRemoteValuesAndOpensTheStores) {
    auto& panel = Engine::DebugPanel::Instance();
    panel.Initialize();
    // Equal versions keep the popup away, so the URLs below come from the panel alone.
    Launch("1.5.0", "1.5.0", false);
    world->Advance(5.1);
    EXPECT_NE(panel.Find("forceUpdate"), nullptr);
    EXPECT_NE(panel.Find("minimumVersion"), nullptr);
    ASSERT_TRUE(panel.Press("Open PlayStore"));
    ASSERT_TRUE(panel.Press("Open AppStore"));
    EXPECT_EQ(Engine::Application::OpenedUrls(),
              (std::vector<std::string>{kPlayStore, Brakkon::Config()->appStoreLink}));
}

TEST_F(ForcedUpdateTest, TemplateChecksNameWhatIsMissing) {
    Brakkon::Config()->playStoreLink.clear();
    // Added to a bare object and not made from the template, so the animator and the three buttons
    // are unset.
    auto* popup = Engine::GameObject::Create("Popup")->AddComponent<UpdateRequiredPopup>();
    // The whole list is compared, so the order of the messages counts as well.
    EXPECT_EQ(popup->OnValidate(),
              (std::vector<std::string>{"Animator component is missing.", "updateButton is null.",
                                        "skipVersionButton is null.", "updateSoftButton is null.",
                                        "playStoreLink is empty."}));
}

}  // namespace
