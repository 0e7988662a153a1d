/*
 * Opens the policy and terms popups on a simulated screen and works them by taps, the back key and
 * the debug panel. Taps go to fixed screen positions, so the constants below have to follow the
 * popup templates. Closing has two stages that the tests keep apart: OnClosing fires and the
 * active UI is given up at once, while the object lives on until its closing clip has played. The
 * remaining tests cover the choice of template, web pages in place of popups, and a missing
 * template or configuration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/data/DebugPanel.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/KeyCode.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "tests/publisher/privacypolicy/PrivacyPolicyFixture.h"

namespace {

using namespace PrivacyPolicyTesting;
using OrvendellGames::Tinkwell::Managers::GlobalEventsManager;

// Portrait popup: the panel is 960 x 1600 in the middle of 1080 x 1920, its close button's centre
// 70 and 60 in from the panel's top-right corner, the page's text 880 x 1320 with its top-left
// corner at (100, 1580) and cells 16 x 32 (font size 32).
constexpr Engine::Vector2 kCloseButton{950, 1700};
// Heights grow upwards. The panel's right edge is at 540 + 480 = 1020 and its top at 960 + 800 =
// 1760, which puts the close button at (950, 1700). The first text line reaches from 1580 down to
// 1548.
constexpr float kPageLeft = 100, kPageTop = 1580, kCellWidth = 16, kCellHeight = 32;
// Tests wait 0.1 seconds longer than this, so the clip has ended and the popup has been destroyed
// when they look.
constexpr double kCloseClipSeconds = 0.25;

class PopupTest : public PrivacyPolicyFixture {
protected:
    void SetUp() override {
        PrivacyPolicyFixture::SetUp();
        GlobalEventsManager::Inject();
        // The key is read from a member, so a test presses it by setting backKeyDown and running a
        // frame.
        GlobalEventsManager::SetBackKeySource([this] { return backKeyDown; });
        closing = PrivacyPolicyView::OnClosing.Add([this] { ++closings; });
    }
    void TearDown() override {
        // OnClosing is static and outlives the test. The handler holds this fixture's address, so
        // it has to come off before the fixture is gone.
        PrivacyPolicyView::OnClosing.Remove(closing);
        PrivacyPolicyFixture::TearDown();
    }
    // Null when no popup is open; during the closing clip it still returns the popup.
    PrivacyPolicyView* View() { return PrivacyPolicy::ActiveView().Get(); }
    void Tap(Engine::Vector2 p) {
        input.Tap(p);
        // Tap alone just queues the input; Play carries it out.
        input.Play();
    }
    void PressBackKey() {
        backKeyDown = true;
        // The key is down for a single short frame, so the popup sees one press and not a held
        // key.
        Step(0.01);
        backKeyDown = false;
    }
    // The centre of a cell of the page's first line.
    static Engine::Vector2 PageCell(int column) {
        // Half a cell is added to hit the middle. Column 5 gives x = 100 + 16 * 5.5 = 188, and y
        // is 1580 - 16 = 1564 for every column.
        return {kPageLeft + kCellWidth * (static_cast<float>(column) + 0.5f), kPageTop - kCellHeight / 2};
    }

    Engine::InputSimulator input;
    bool backKeyDown = false;
    int closings = 0;
    Engine::EventToken closing;
};

// Wider than high takes the wide template; a square screen is not wider.
struct ScreenCase {
    std::string name;
    int width;
    int height;
    std::string templateName;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
class TemplateChoice : public PopupTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TemplateChoice, FollowsTheScreenShape) {
    // The size must be set before the popup opens, because the template is chosen at that moment.
    Engine::Screen::width = GetParam().width;
    Engine::Screen::height = GetParam().height;
    PrivacyPolicy::DisplayPrivacyPolicy();
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->gameObject()->name.starts_with(GetParam().templateName)) << View()->gameObject()->name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateChoice,
                         ::testing::Values(ScreenCase{"Portrait", 1080, 1920, "PrivacyPolicyPortrait"},
                                           ScreenCase{"Landscape", 1920, 1080, "PrivacyPolicyWide"},
                                           ScreenCase{"Square", 1200, 1200, "PrivacyPolicyPortrait"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PopupTest, EachPageHasItsTitleAndText) {
    PrivacyPolicy::DisplayPrivacyPolicy();
    PrivacyPolicyView* policy = View();
    ASSERT_NE(policy, nullptr);
    EXPECT_EQ(policy->Title(), "Privacy Policy");
    EXPECT_EQ(policy->Text(), PrivacyPolicy::PrivacyPolicyText());
    // The target holds the rendered text: the Markdown heading has become bold tags, whereas Text
    // above returns the source.
    EXPECT_TRUE(policy->markdownRenderer->Target()->text.starts_with("<b>Privacy Policy</b>"));
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), "PrivacyPolicyView");

    PrivacyPolicy::DisplayTermsAndConditions();
    ASSERT_NE(View(), policy);  // every call opens a new popup
    EXPECT_EQ(View()->Title(), "Terms & Conditions");
    EXPECT_EQ(View()->Text(), PrivacyPolicy::TermsAndConditionsText());
}

TEST_F(PopupTest, FetchedTextIsShown) {
    server->On("/pp.md", Platform::Net::LoopbackAnswer::Content("Fetched **now**", "text/markdown"));
    FetchFrom("/pp.md", "");
    Module().Initialize();
    ASSERT_TRUE(FramesUntil(Final));
    PrivacyPolicy::DisplayPrivacyPolicy();
    ASSERT_NE(View(), nullptr);
    // The popup gets the fetched text and not the shipped one, with its Markdown turned into
    // rich-text tags.
    EXPECT_EQ(View()->markdownRenderer->Target()->text, "Fetched <b>now</b>");
}

TEST_F(PopupTest, LinkInThePageOpensItsAddress) {
    // On screen this reads "See terms here", as the address is not shown. Column 1 is therefore
    // plain text and column 5 the second letter of the link.
    Config().privacyPolicyText = "See [terms](https://terms.example/tc) here";
    PrivacyPolicy::DisplayPrivacyPolicy();
    Tap(PageCell(1));  // "e" of "See"
    Tap(PageCell(5));  // "e" of "terms"
    // Exactly one address is expected, so the tap on plain text must have opened nothing.
    EXPECT_EQ(Engine::Application::OpenedUrls(), std::vector<std::string>{"https://terms.example/tc"});
}

TEST_F(PopupTest, CloseButtonPlaysTheCloseClipThenDestroysThePopupOnce) {
    PrivacyPolicy::DisplayPrivacyPolicy();
    // The reference turns false once the object is destroyed, which a plain pointer could not
    // show.
    Engine::Ref<Engine::GameObject> popup(View()->gameObject());
    Tap(kCloseButton);
    EXPECT_EQ(closings, 1);
    // The view can still be reached here, because the object is kept until the clip has ended.
    EXPECT_TRUE(View()->IsClosing());
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), "");
    EXPECT_TRUE(View()->animator->GetCurrentAnimatorStateInfo().IsName("Closing"));

    Tap(kCloseButton);  // unhooked: a second tap closes nothing more
    // The call from code is ignored as well while the popup is closing, so OnClosing does not fire
    // again.
    PrivacyPolicy::CloseActivePopup();
    EXPECT_EQ(closings, 1);
    world->Advance(kCloseClipSeconds + 0.1, 0.05);
    EXPECT_FALSE(popup);
    EXPECT_EQ(View(), nullptr);
    PrivacyPolicy::CloseActivePopup();  // the popup is gone: nothing happens
    EXPECT_EQ(closings, 1);
}

// The back key closes the popup only while it owns the key and the configuration lets it.
struct BackKeyCase {
    std::string name;
    bool backKeyEnabled;
    std::string activeUi;  // set after the popup opened; "PrivacyPolicyView" leaves it as the popup set it
    bool closes;
};
void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.name; }
class BackKey : public PopupTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, ClosesWhenThePopupOwnsIt) {
    Config()._androidSystemBackButtonEnabled = GetParam().backKeyEnabled;
    PrivacyPolicy::DisplayPrivacyPolicy();
    Engine::Ref<Engine::GameObject> popup(View()->gameObject());
    // Set after opening, since the popup enters its own name when it opens and would overwrite an
    // earlier value.
    GlobalEventsManager::ActiveUI(GetParam().activeUi);
    PressBackKey();
    // The same wait applies to the cases that must not close, so a popup closing late would be
    // noticed too.
    world->Advance(kCloseClipSeconds + 0.1, 0.05);
    EXPECT_EQ(!popup, GetParam().closes);
    EXPECT_EQ(closings, GetParam().closes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackKey,
                         ::testing::Values(BackKeyCase{"OwnedAndEnabled", true, "PrivacyPolicyView", true},
                                           BackKeyCase{"Disabled", false, "PrivacyPolicyView", false},
                                           BackKeyCase{"AnotherPopupOnTop", true, "ConsentPopup", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PopupTest, MissingTemplateIsAnErrorAndNothingOpens) {
    Config().portraitTemplate.reset();
    PrivacyPolicy::DisplayPrivacyPolicy();
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(Logged("The portraitTemplate of PrivacyPolicyConfig is missing; the popup does not open"));
    // The popup must not claim the active UI when it fails to open, or the back key would belong
    // to a popup that does not exist.
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), "");
}

TEST_F(PopupTest, WebpageModeOpensThePages) {
    Config().Mode = RedirectMode::OpenWebpage;
    Config().privacyPolicyURL.url = "https://example.com/privacy";
    Config().termsAndConditionsURL.url = "https://example.com/terms";
    PrivacyPolicy::DisplayPrivacyPolicy();
    PrivacyPolicy::DisplayTermsAndConditions();
    EXPECT_EQ(Engine::Application::OpenedUrls(),
              (std::vector<std::string>{"https://example.com/privacy", "https://example.com/terms"}));
    // In this mode the addresses go to the system and no popup is created.
    EXPECT_EQ(View(), nullptr);
}

TEST_F(PopupTest, TheShippedModuleStartsFromItsDebugButtonAndTheDebugPanelOpensThePages) {
    Engine::DebugPanel::Instance().Initialize();
    PrivacyPolicy::Inject();
    EXPECT_FALSE(Logged("Auto Initializing")) << "the start-up sequencer starts the shipped module";
    // Injecting the module does not start it; the start comes from the panel's button further
    // down.
    EXPECT_EQ(State(), InitializationResult::NotInitialized);
    world->Advance(5.1);
    auto& panel = Engine::DebugPanel::Instance();
    ASSERT_TRUE(panel.Press("Initialize"));
    // With blank addresses there is nothing to wait for, so the state is final as soon as the
    // button has been pressed.
    EXPECT_EQ(State(), InitializationResult::Initialized) << "the shipped addresses are blank";
    ASSERT_TRUE(panel.Press("ExpandOptions"));
    ASSERT_TRUE(panel.Press("DisplayTermsAndConditions"));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->Title(), "Terms & Conditions");
    ASSERT_TRUE(panel.Press("DisplayPrivacyPolicy"));
    EXPECT_EQ(View()->Title(), "Privacy Policy");
}

// Resources from a folder without the module's configuration.
class WithoutConfig : public PrivacyPolicyFixture {
protected:
    // The tests here leave the fixture's Config alone, because it dereferences a configuration
    // that this folder does not hold.
    WithoutConfig() : PrivacyPolicyFixture("tests/publisher/privacypolicy") {}
};

TEST_F(WithoutConfig, DisplayLogsAndReturns) {
    PrivacyPolicy::DisplayPrivacyPolicy();
    EXPECT_TRUE(Logged("No PrivacyPolicyConfig found; cannot display the Privacy Policy"));
    EXPECT_EQ(PrivacyPolicy::ActiveView().Get(), nullptr);
    // Reading the text without a configuration gives an empty string, so callers need no check of
    // their own.
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "");
    Module().Initialize();
    EXPECT_EQ(Module().FailureReason(), FailureReason::InvalidConfig);
}

}  // namespace
