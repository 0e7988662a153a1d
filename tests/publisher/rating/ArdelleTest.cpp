/*
 * Follows a rating request from the prompt through the store's review flow to the dismissal
 * callback. Request starts it. Depending on the configuration a prompt opens, which is answered by
 * taps at fixed positions, or the store is called directly, and ReviewManager records those calls
 * and gives planned answers. The tests count dismissals, since a request is expected to end in
 * exactly one, whether it succeeds, fails or shows nothing. The DontAskAgain flag decides whether
 * later requests are shown, so its value is checked along with the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/data/DebugPanel.h"
#include "engine/data/Prefab.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Canvas.h"
#include "platform/os/ReviewManager.h"
#include "publisher/rating/Ardelle.h"
#include "publisher/rating/SimpleRatingPrompt.h"
#include "publisher/rating/StarRatingButton.h"
#include "publisher/rating/StarredRatingPrompt.h"
#include "tests/publisher/ModuleFixture.h"
#include "tests/publisher/PopupTypes.h"

namespace {

using OrvendellGames::ArdelleModule::Ardelle;
using OrvendellGames::ArdelleModule::ArdelleConfig;
using OrvendellGames::ArdelleModule::Views::RatingPromptBase;
using OrvendellGames::ArdelleModule::Views::StarredRatingPrompt;
using OrvendellGames::ArdelleModule::Views::StarRatingButton;
using Platform::Os::ReviewManager;
using Platform::Sdk::AnswerPlan;

// Both shipped prompts: the buttons down the middle of 1080 x 1920, the stars in a row above them.
constexpr Engine::Vector2 kRateButton{540, 760};
// The three buttons stand 180 apart, so a tap meant for one cannot land on its neighbour's centre.
// They have to move along with the prompt templates.
constexpr Engine::Vector2 kAskLaterButton{540, 580};
constexpr Engine::Vector2 kDontAskButton{540, 400};
constexpr double kCloseClipSeconds = 0.25;
// Counts from 1. Star 1 is at x = 220, star 3 at 220 + 160 * 2 = 540, the middle of the screen,
// and star 5 at 860.
Engine::Vector2 Star(int stars) { return {220.0f + 160.0f * static_cast<float>(stars - 1), 1060}; }

class RatingTest : public ModuleTesting::ModuleFixture {
protected:
    using ModuleFixture::ModuleFixture;

    void SetUp() override {
        ModuleFixture::SetUp();
        ModuleTesting::RegisterPopupTypes();
        // The prompt templates contain these components, so the types have to be known before a
        // template is loaded.
        Engine::ComponentRegistry::Register<OrvendellGames::ArdelleModule::Views::SimpleRatingPrompt>();
        Engine::ComponentRegistry::Register<StarredRatingPrompt>();
        Engine::ComponentRegistry::Register<StarRatingButton>();
    }

    static ArdelleConfig& Config() { return *Ardelle::Config(); }
    // Searches for the base type, so it finds either kind of prompt, and gives null when none is
    // open.
    static RatingPromptBase* Prompt() { return Engine::FindObjectOfType<RatingPromptBase>(); }
    // The names come in call order, which lets a test compare a whole flow at once.
    static std::vector<std::string> StoreCalls() { return ReviewManager::Instance().Calls().Names(); }
    // Has to be called before Request, which opens the prompt from the template configured at that
    // time.
    void UseTemplate(const std::string& path) { Config().promptTemplate = Engine::Resources::Load<Engine::Prefab>(path); }
    // A request whose dismissals are counted; the flag is noted as it was at the first dismissal.
    void Request() {
        Ardelle::RequestJudgement([this] {
            // The count is compared before it goes up, so the flag is noted on the first dismissal
            // and later ones leave it alone. Reading it inside the callback is what reveals
            // whether it was set before or after.
            if (dismissals++ == 0) flagAtDismissal = Ardelle::DontAskAgain();
        });
    }
    void Tap(Engine::Vector2 p) {
        input.Tap(p);
        input.Play();
    }
    // The prompt goes away when its closing clip ends; the extra 0.1 seconds put the checks after
    // that.
    void AfterCloseClip() { world->Advance(kCloseClipSeconds + 0.1, 0.05); }

    Engine::InputSimulator input;
    int dismissals = 0;
    bool flagAtDismissal = false;
};

// The shipped starred prompt with MinimumStarsRequired 4: fewer stars end the judgement for good
// and never reach the store; enough stars go on to the store, dismissed once its launch has ended.
struct StarCase {
    std::string name;
    int stars;
    bool reachesStore;
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }
class StarredPrompt : public RatingTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarredPrompt, RateWithStars) {
    // The cases of three and four stars lie on either side of this limit. If the shipped value
    // changes, the test stops here instead of failing in a puzzling way further down.
    ASSERT_EQ(Config().MinimumStarsRequired, 4);
    ASSERT_TRUE(Config().UseBiasedRequestAndroid);
    Request();
    auto* prompt = dynamic_cast<StarredRatingPrompt*>(Prompt());
    ASSERT_NE(prompt, nullptr);
    // Keeps track of the prompt's object, to see later that it was destroyed; the plain pointer
    // must not be used after that.
    Engine::Ref<Engine::GameObject> object(prompt->gameObject());
    EXPECT_FALSE(prompt->rateButton->interactable);
    Tap(kRateButton);  // before any star: nothing
    // WillRate is already there before any answer, so it does not show whether the tap counted.
    // The animator check below does.
    EXPECT_EQ(prompt->userResponse, OrvendellGames::ArdelleModule::Views::UserResponse::WillRate);
    EXPECT_FALSE(prompt->animator->GetCurrentAnimatorStateInfo().IsName("Closing"));

    Tap(Star(5));
    Tap(Star(GetParam().stars));  // a lower star unlights the ones above it
    // Stars light up from the left. With three stars, indices 0 to 2 are lit and 3 and 4 are dark
    // again after the tap on star 5.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(prompt->starButtons[i]->IsLit(), i < GetParam().stars) << "star " << i + 1;
    EXPECT_TRUE(prompt->rateButton->interactable);
    // The decision is made while stars are picked, before the rate button is pressed, and follows
    // the latest pick: five stars would allow a review, three after them withdraw it.
    EXPECT_EQ(prompt->allowReview, GetParam().reachesStore);

    Tap(kRateButton);
    EXPECT_EQ(dismissals, 0) << "the close clip plays first";
    AfterCloseClip();
    EXPECT_FALSE(object);
    // The store needs further frames after the prompt has closed. The limit keeps a lost callback
    // from stepping on without end.
    world->StepUntil([this] { return dismissals > 0; }, 60);
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(flagAtDismissal) << "the flag is set after onDismiss";
    // Too few stars set the flag, so the user is not asked again. Enough stars leave it clear,
    // even though the store was reached.
    EXPECT_EQ(Ardelle::DontAskAgain(), !GetParam().reachesStore);
    const std::vector<std::string> storeFlow{"RequestReviewFlow", "LaunchReviewFlow"};
    EXPECT_EQ(StoreCalls(), GetParam().reachesStore ? storeFlow : std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Cases, StarredPrompt,
                         ::testing::Values(StarCase{"ThreeStarsNeverReachTheStore", 3, false},
                                           StarCase{"FourStarsGoOnToTheStore", 4, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RatingTest, StoreFlowEndsWithTheLaunch) {
    auto& store = ReviewManager::Instance();
    // A delayed answer opens a gap between the start of the launch and its end, in which the
    // dismissal must not come yet.
    store.SetAnswer("LaunchReviewFlow", AnswerPlan::AfterDelay(1.0));
    Config().UseBiasedRequestAndroid = false;
    Request();
    // Without the biased request no prompt stands before the store.
    EXPECT_EQ(Prompt(), nullptr);
    // Two recorded calls mean that the launch has begun, so the one-second delay is running from
    // here.
    world->StepUntil([] { return ReviewManager::Instance().Calls().Names().size() == 2; }, 60);
    EXPECT_EQ(dismissals, 0) << "the launch is still running";
    world->Advance(1.1, 0.05);
    EXPECT_EQ(dismissals, 1);
    Request();  // a review does not set the flag: the store flow opens again
    world->Advance(1.5, 0.05);
    EXPECT_EQ(dismissals, 2);
    // Two requests with two store calls each.
    EXPECT_EQ(StoreCalls().size(), 4u);
}

// A failed step of the store flow dismisses and logs the code's name; the flag stays clear.
struct FailureCase {
    std::string name;
    AnswerPlan request;
    AnswerPlan launch;
    std::string logged;
    // A failed first step leaves one call because the launch is never tried; a failed launch
    // leaves two.
    size_t calls;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
class StoreFailure : public RatingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StoreFailure, DismissesAndLogsTheCode) {
    auto& store = ReviewManager::Instance();
    // Both plans must be in place before Request, since the flow uses them as it goes.
    store.SetAnswer("RequestReviewFlow", GetParam().request);
    store.SetAnswer("LaunchReviewFlow", GetParam().launch);
    Config().UseBiasedRequestAndroid = false;
    Request();
    world->Advance(0.5, 0.05);
    EXPECT_EQ(dismissals, 1);
    auto errors = Entries("Ardelle");
    ASSERT_FALSE(errors.empty());
    // The message has to be the bare name of the code. The line break closes it off from the
    // context that the logger adds, so a longer name with the same beginning would not pass.
    EXPECT_TRUE(errors.back().Message.starts_with(GetParam().logged + "\n")) << errors.back().Message;
    EXPECT_EQ(errors.back().Type, Engine::LogType::Error);
    EXPECT_EQ(StoreCalls().size(), GetParam().calls);
    EXPECT_FALSE(Ardelle::DontAskAgain());
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFailure,
                         ::testing::Values(FailureCase{"Request", AnswerPlan::Failure("PlayStoreNotFound"),
                                                       AnswerPlan::Immediate(), "PlayStoreNotFound", 1},
                                           FailureCase{"Launch", AnswerPlan::Immediate(),
                                                       AnswerPlan::Failure("NetworkError"), "NetworkError", 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RatingTest, SimplePromptAskLaterAsksAgainAndDontAskAgainEndsForGood) {
    UseTemplate("Prefabs/Rating/SimpleRatingPrompt");
    Request();
    ASSERT_NE(Prompt(), nullptr);
    Tap(kAskLaterButton);
    AfterCloseClip();
    // Asking later dismisses the request but does not set the flag, as the second request shows by
    // opening a prompt again.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(Prompt(), nullptr);

    Request();  // asked again
    ASSERT_NE(Prompt(), nullptr);
    Tap(kDontAskButton);
    // The first answer stands. If this tap counted, the total below would be 3, or the flag might
    // not be set.
    Tap(kAskLaterButton);  // during the close clip: one dismissal still
    AfterCloseClip();
    EXPECT_EQ(dismissals, 2);
    EXPECT_TRUE(Ardelle::DontAskAgain());
    EXPECT_TRUE(StoreCalls().empty());
}

// With the flag set neither request kind shows anything or reaches the store.
class FlagSet : public RatingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FlagSet, DismissesAtOnce) {
    // Set before the request, as the flag is looked at when a judgement is requested.
    Ardelle::DontAskAgain(true);
    Config().UseBiasedRequestAndroid = GetParam();
    Request();
    // The callback runs inside the call, so a caller gets its answer before Request returns.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(Prompt(), nullptr);
    // Half a second of frames would bring out a store call that was merely put off.
    world->Advance(0.5, 0.05);
    EXPECT_TRUE(StoreCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagSet, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Biased" : "Store"; });

TEST_F(RatingTest, MissingOrWrongTemplateDismissesAtOnceWithAnError) {
    Config().promptTemplate.reset();
    Request();
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(Logged("The promptTemplate of ArdelleConfig is missing; the judgement is dismissed"));

    // This template loads and can be opened, so the lack of a rating prompt is found on the
    // created object, which then has to be removed again.
    UseTemplate("Prefabs/ForcedUpdate/UpdateRequiredPopup");  // a popup without a rating prompt
    Request();
    EXPECT_EQ(dismissals, 2);
    EXPECT_TRUE(Logged("The promptTemplate of ArdelleConfig holds no RatingPromptBase; the judgement is dismissed"));
    // The object is gone only after a frame has run, so the search for a canvas has to wait for
    // one.
    world->Step(0.1);
    EXPECT_EQ(Engine::FindObjectOfType<Engine::Canvas>(), nullptr) << "the wrong popup is destroyed";
    EXPECT_TRUE(StoreCalls().empty());
}

TEST_F(RatingTest, TemplateChecksNameWhatIsMissing) {
    auto* object = Engine::GameObject::Create("Prompt");
    // Added by hand and not from a template, so none of its references is set and each check has
    // something to report.
    auto* prompt = object->AddComponent<StarredRatingPrompt>();
    EXPECT_EQ(prompt->OnValidate(),
              (std::vector<std::string>{"Animator component is missing.", "rateButton cannot be null.",
                                        "askLaterButton cannot be null.", "dontAskMeAgainButton cannot be null.",
                                        "starButtons cannot be null."}));
    // Four entries get past the check for an empty list and run into the one for the count of
    // five.
    prompt->starButtons.resize(4);
    EXPECT_EQ(prompt->OnValidate().back(), "starButtons count is 5 by default, is there a missing reference?");

    auto* stray = Engine::GameObject::Create("Stray")->AddComponent<StarRatingButton>();
    // A star from outside the list is reported and ignored. It must not allow a review, as its
    // position says nothing about the number of stars.
    prompt->Toggle(stray);
    EXPECT_TRUE(Logged("Toggled StarRatingButton is not listed under starButtons."));
    EXPECT_FALSE(prompt->allowReview);
}

TEST_F(RatingTest, DebugPanelShowsTheFlagAndRequestsAJudgement) {
    auto& panel = Engine::DebugPanel::Instance();
    panel.Initialize();
    Ardelle::Inject();
    // Injecting the module leaves it unstarted, so the panel's button is what starts it.
    EXPECT_EQ(Ardelle::Instance().State().Value(), OrvendellGames::Tinkwell::InitializationResult::NotInitialized);
    world->Advance(5.1);
    ASSERT_TRUE(panel.Press("Initialize")) << "the shipped module leaves its start to the sequencer";
    EXPECT_EQ(Ardelle::Instance().State().Value(), OrvendellGames::Tinkwell::InitializationResult::Initialized);
    // The flag is found before the options are expanded, while the configuration values below are
    // looked up afterwards.
    EXPECT_NE(panel.Find("DontAskAgain"), nullptr);
    ASSERT_TRUE(panel.Press("ExpandOptions"));
    EXPECT_NE(panel.Find("UseBiasedRequest"), nullptr);
    EXPECT_NE(panel.Find("MinimumStarsRequired"), nullptr);
    ASSERT_TRUE(panel.Press("RequestJudgement"));
    // The shipped configuration uses the biased request, so the button leads to a prompt and not
    // straight to the store.
    EXPECT_NE(Prompt(), nullptr);
}

class WithoutConfig : public RatingTest {
protected:
    // The folder holds no rating configuration. Tests here must not use the fixture's Config or
    // UseTemplate, which dereference it.
    WithoutConfig() : RatingTest("tests/publisher/rating") {}
};

TEST_F(WithoutConfig, RequestDismissesAtOnceWithAnError) {
    Request();
    // Even without a configuration the callback runs, so a caller that waits for the dismissal can
    // go on.
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(Logged("No ArdelleConfig found; the judgement is dismissed"));
}

}  // namespace
