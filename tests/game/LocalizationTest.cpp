/*
 * Checks that the game's texts follow the active language: which words they show, whether these
 * are shaped for right-to-left display, which font they take and to which side they lean. A
 * language change raises an event, and panels and labels answer it by looking their keys up again
 * and renewing their subscription. Expected texts come straight from the shipped store, so they
 * are compared with what the managers produce. The panel tests build the game scene for its hub,
 * then put panels of their own under a separate UI manager, which must be filled before it is
 * initialized.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/text/Bidi.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/Init.h"
#include "game/Scripts/UI/LocalizeTextHandler.h"
#include "game/Scripts/UI/UIPanel.h"
#include "game/Tools/Utilities.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using OrvendellGames::Localization::Globrin;
using PelliquinStudio::Tools::Utilities;
using Strings = std::vector<std::string>;

// Written out rather than read from the store, so the English checks do not depend on the same
// lookup as the code under test.
const char* kLoadingEn = "Loading...";

// How a language fills the game's texts: shaped or not, in which font.
struct LanguageCase {
    // Doubles as the name of the test case.
    std::string code;
    // True for the right-to-left languages, whose stored text must be put into display order
    // before it is shown.
    bool shaped;
    const char* font;  // "Thai" or "Default"
};
// Lets the test framework print the language code in its messages instead of the struct's bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }
// Covers both right-to-left languages, the one language with a font of its own, and two that need
// neither shaping nor another font.
const auto kLanguages = testing::Values(LanguageCase{"en", false, "Default"}, LanguageCase{"ar", true, "Default"},
                                        LanguageCase{"he", true, "Default"}, LanguageCase{"th", false, "Thai"},
                                        LanguageCase{"tr", false, "Default"});

// The key's text in the language, as the shipped store holds it.
std::string Shipped(const std::string& key, const std::string& code) {
    // A missing store, key or language each gives an empty string. The result is a copy, because
    // the pointers lead into the store, which is held only until the function returns.
    auto store = Engine::Resources::Load<OrvendellGames::Localization::RawDataStore>("Localization/Game");
    const auto* texts = store ? store->Data.Find(key) : nullptr;
    const std::string* text = texts ? texts->Find(code) : nullptr;
    return text ? *text : std::string();
}

// Runs the loading screen check once for each language in kLanguages.
class GameTexts : public GameTesting::GameFixture, public testing::WithParamInterface<LanguageCase> {};

TEST_P(GameTexts, TheLoadingScreenIsShapedAndSetInTheLanguagesFont) {
    const LanguageCase& c = GetParam();
    // The language is set before the scene is built, so the loading screen is tested on its first
    // fill and not on a later change.
    StartLocalization(c.code);
    GameManager* hub = BuildGameScene();
    ASSERT_TRUE(hub);
    Init* loading = hub->LoadingScreen.Get();
    const std::string expected = c.shaped ? Engine::Bidi::ToDisplay(Shipped("LOADING", c.code), Engine::BaseDirection::RightToLeft)
                                          : Shipped("LOADING", c.code);
    // Guards the comparison below: were the key missing, an empty label would match an empty
    // expectation and the test would prove nothing.
    ASSERT_FALSE(Shipped("LOADING", c.code).empty());
    EXPECT_EQ(loading->_loadingText->text, expected);
    EXPECT_EQ(loading->_loadingText->FontName(), c.font);
    EXPECT_EQ(loading->_betterWithSoundText->FontName(), c.font);
    EXPECT_EQ(Engine::Bidi::HasRightToLeft(loading->_betterWithSoundText->text), c.shaped || c.code == "ar" || c.code == "he");
}

// A panel with two labels, as the main panels fill theirs.
class LabelPanel : public UIPanel {
    PQ_COMPONENT(LabelPanel)
public:
    // The title has a key and follows the language; the body is given an empty key to show that it
    // is left alone.
    Engine::Ref<Engine::Text> title, body;
    // Counts the refills, so that a doubled subscription shows up as more than one refill per
    // change.
    int filled = 0;
    using UIPanel::Initialize;
    // The base goes first because it hands the panel its manager, through which ChangeTextLanguage
    // reaches the hub.
    void Initialize(UIManager* uiManager) override {
        UIPanel::Initialize(uiManager);
        ChangeTextLanguage();
    }
    // Removes its subscription, refills, then subscribes again under the same owner and name, so
    // any number of calls leaves one subscription. It also runs from inside the event it renews,
    // and must not be called a second time by the same change.
    void ChangeTextLanguage() override {
        GetGameManager()->LocalizationManager->OnLanguageChanged.Remove(this, "labels");
        ++filled;
        // Labels and keys are paired by position. The null label beside AUDIOTEXT and the empty
        // key beside the body show that either kind of gap is passed over without shifting the
        // other pairs.
        PopulateTexts({title.Get(), nullptr, body.Get()}, {"LOADING", "AUDIOTEXT", ""});
        // The first alignment is for left-to-right languages, the second for right-to-left ones.
        LeanToRightText({title.Get()}, {Engine::TextAnchor::MiddleLeft}, {Engine::TextAnchor::MiddleRight});
        GetGameManager()->LocalizationManager->OnLanguageChanged.Add(this, "labels", [this] { ChangeTextLanguage(); });
    }
};

// The UI manager over panels of the test's own, in its order.
class TestUIManager : public UIManager {
    PQ_COMPONENT(TestUIManager)
public:
    // Filled by the test before Initialize. The panels in shown are the ones left open at the
    // start and should also be in panels.
    std::vector<Engine::Ref<UIPanel>> panels, shown;

protected:
    // Leaves out references whose object is gone, so the manager is not handed a null panel.
    static std::vector<UIPanel*> Live(const std::vector<Engine::Ref<UIPanel>>& refs) {
        std::vector<UIPanel*> out;
        for (const auto& r : refs)
            if (r) out.push_back(r.Get());
        return out;
    }
    std::vector<UIPanel*> PanelsInOrder() const override { return Live(panels); }
    std::vector<UIPanel*> ShownAtStart() const override { return Live(shown); }
    // Offers every live panel, hidden ones included; passing over the hidden ones is left to
    // ChangeFont.
    std::vector<UIPanel*> FontPanels() const override { return Live(panels); }
};

class PanelTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
        hub = BuildGameScene();
        // A fatal failure during set-up keeps the test body from running, so the tests may use hub
        // without checking it.
        ASSERT_TRUE(hub);
        // Left uninitialized here, because Initialize works on the panels present at that moment
        // and each test adds its own first.
        manager = Engine::GameObject::Create("Panels")->AddComponent<TestUIManager>();
    }
    // Registers the panel with the manager as well, so the order of the calls is the order of the
    // panels.
    LabelPanel* MakePanel(const std::string& name) {
        auto* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::CanvasGroup>();
        auto* panel = go->AddComponent<LabelPanel>();
        panel->title = Engine::Ref<Engine::Text>(Engine::GameObject::Create("Title", go)->AddComponent<Engine::Text>());
        panel->body = Engine::Ref<Engine::Text>(Engine::GameObject::Create("Body", go)->AddComponent<Engine::Text>());
        // A marker text: as long as it is still there, nothing has filled this label.
        panel->body->text = "authored";
        manager->panels.emplace_back(panel);
        return panel;
    }
    GameManager* hub = nullptr;
    TestUIManager* manager = nullptr;
};

TEST_F(PanelTest, TheManagerInitializesEveryPanelHidesItAndShowsTheOpeningOnes) {
    LabelPanel* first = MakePanel("First");
    LabelPanel* second = MakePanel("Second");
    // The second panel is in both lists, so it is hidden along with the others and then shown
    // again. The first stays hidden.
    manager->shown.emplace_back(second);
    manager->Initialize(hub);
    ASSERT_EQ(manager->UIPanels.size(), 2u);
    EXPECT_EQ(manager->UIPanels[0].Get(), first);
    EXPECT_EQ(first->GetUIManager(), manager);
    EXPECT_EQ(first->GetGameManager(), hub) << "the manager's hub";
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(second->CanvasGroup()->alpha, 1.0f);
    EXPECT_EQ(first->filled, 1) << "its texts filled at initialization";
    second->HidePanel();
    EXPECT_TRUE(second->gameObject()->activeSelf()) << "hiding closes the group only";
    EXPECT_FALSE(second->CanvasGroup()->blocksRaycasts);
}

TEST_F(PanelTest, TextsFollowTheLanguageWithOneRefillPerChange) {
    LabelPanel* panel = MakePanel("Panel");
    manager->Initialize(hub);
    EXPECT_EQ(panel->title->text, kLoadingEn);
    EXPECT_EQ(panel->body->text, "authored") << "an empty key is passed over";
    EXPECT_EQ(panel->title->alignment, Engine::TextAnchor::MiddleLeft);
    // Initialization filled the panel once and these two calls bring the count to 3. The change to
    // Thai must make it 4; subscriptions that piled up would push it higher.
    panel->ChangeTextLanguage();
    panel->ChangeTextLanguage();
    const int before = panel->filled;
    hub->LocalizationManager->ChangeLanguage("th");
    EXPECT_EQ(panel->filled, before + 1) << "one subscription remains";
    EXPECT_EQ(panel->title->text, Shipped("LOADING", "th"));
    EXPECT_EQ(panel->title->FontName(), "Thai");
    // Hebrew follows Thai on purpose: it has to undo the Thai font and turn the alignment at the
    // same time.
    hub->LocalizationManager->ChangeLanguage("he");
    EXPECT_EQ(panel->title->text, Engine::Bidi::ToDisplay(Shipped("LOADING", "he"), Engine::BaseDirection::RightToLeft));
    EXPECT_EQ(panel->title->FontName(), "Default") << "leaving Thai restores the game font";
    EXPECT_EQ(panel->title->alignment, Engine::TextAnchor::MiddleRight);
    hub->LocalizationManager->ChangeLanguage("en");
    EXPECT_EQ(panel->title->alignment, Engine::TextAnchor::MiddleLeft);
    manager->NewFont = Engine::Resources::Load<Engine::Font>("Fonts/Hebrew");
    // The first call finds the panel hidden and must leave the body without a font. The same call
    // after ShowPanel reaches it, so visibility alone makes the difference.
    manager->ChangeFont();
    EXPECT_EQ(panel->body->FontName(), "") << "the texts of a hidden panel stay";
    panel->ShowPanel();
    manager->ChangeFont();
    EXPECT_EQ(panel->body->FontName(), "Hebrew");
}

TEST_F(PanelTest, AnUnknownLanguageKeepsTheLanguageAndStillRefills) {
    LabelPanel* panel = MakePanel("Panel");
    manager->Initialize(hub);
    const int before = panel->filled;
    // An unknown code changes nothing about the active language, but the change event is still
    // raised. The panel therefore refills once, with the English text it already had, and the log
    // still names xx as the new language.
    hub->LocalizationManager->ChangeLanguage("xx");
    EXPECT_TRUE(Engine::Log::Contains("Cannot find a xx in existing locales.", Engine::LogType::Error));
    EXPECT_EQ(LocalizationManager::GetActiveLanguageCode(), "en");
    EXPECT_EQ(panel->filled, before + 1);
    EXPECT_EQ(panel->title->text, kLoadingEn);
    EXPECT_TRUE(Engine::Log::Contains("new language is : xx"));
}

TEST_F(PanelTest, ALanguageButtonInContentSwitchesTheLanguage) {
    std::string error;
    // The button in this prefab is bound by data alone: its click names the object with id 1, the
    // method ChangeLanguage and the string "ar". The test thus covers finding the method by name
    // and passing the stored argument.
    auto prefab = Engine::Prefab::FromText(R"({"id": 1, "name": "LanguageChoice",
        "components": [{"id": 2, "type": "LocalizationManager", "fields": {"_rawDataStore": "Localization/Game"}}],
        "children": [{"id": 3, "name": "Arabic", "components": [{"id": 4, "type": "Button", "fields": {"onClick": [
            {"target": {"ref": 1}, "methodName": "ChangeLanguage", "mode": "String", "stringArgument": "ar"}]}}]}]})",
                                           "LanguageChoice", &error);
    ASSERT_TRUE(prefab) << error;
    Engine::GameObject* choice = prefab->Instantiate();
    auto* localization = choice->GetComponent<LocalizationManager>();
    // A manager of the prefab's own, separate from the hub's, so it has to be initialized before
    // the click can use it.
    localization->Initialize(hub);
    int changes = 0;
    localization->OnLanguageChanged.Add([&changes] { ++changes; });
    choice->transform()->Find("Arabic")->gameObject()->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(LocalizationManager::GetActiveLanguageCode(), "ar");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(localization->LocalizedText("LOADING"), Shipped("LOADING", "ar"));
}

TEST_F(PanelTest, ALocalizedTextIsShapedAndAMissingOneIsAnErrorResult) {
    hub->LocalizationManager->ChangeLanguage("ar");
    const auto found = Utilities::GetLocalizedText("AUDIOTEXT");
    ASSERT_TRUE(found.Ok()) << found.Error;
    // The lookup returns text already in display order, while the store holds it unshaped, so the
    // expectation has to be shaped too.
    EXPECT_EQ(found.Value, Engine::Bidi::ToDisplay(Shipped("AUDIOTEXT", "ar"), Engine::BaseDirection::RightToLeft));
    const auto missing = Utilities::GetLocalizedText("NOPE");
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error, "Given key : NOPE : has not appropriate translation please check your RawDataContent");
    EXPECT_EQ(hub->LocalizationManager->LocalizedText("NOPE"), "") << "the facade's fallback is empty";
    // Destruction takes effect with the next frame, hence the step. The lookup must then report
    // the missing localizer, an error different from that for an unknown key.
    Engine::Destroy(hub->gameObject());
    Step(kFrame);
    EXPECT_EQ(Utilities::GetLocalizedText("AUDIOTEXT").Error, "There is no game localizer to translate AUDIOTEXT with");
}

TEST_F(PanelTest, ALocalizedLabelKeepsOneSubscriptionAndNoneAfterItGoes) {
    auto* label = Engine::GameObject::Create("Label");
    auto* text = label->AddComponent<Engine::Text>();
    // The label is inactive while the handler is added, so the key is in place before the handler
    // is first enabled.
    label->SetActive(false);
    auto* handler = label->AddComponent<LocalizeTextHandler>();
    handler->_key = "LOADING";
    label->SetActive(true);
    // Going off and on again must not leave a second subscription behind, which the count below
    // would show as 2.
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(text->text, kLoadingEn);
    // The count covers the whole event and not just this label, so the check also relies on
    // nothing else in the scene subscribing to it.
    EXPECT_EQ(Globrin::OnLanguageChange().Count(), 1u);
    Globrin::ChangeLanguageByCode("tr");
    EXPECT_EQ(text->text, Shipped("LOADING", "tr"));
    EXPECT_EQ(Globrin::OnLanguageChange().Count(), 1u) << "refilled and subscribed again, once";
    Engine::Destroy(label);
    Step(kFrame);
    EXPECT_EQ(Globrin::OnLanguageChange().Count(), 0u);
    // The language is changed through static calls and does not go away with the label, so it is
    // set back to English here.
    Globrin::ChangeLanguageByCode("en");
}

TEST_F(PanelTest, ALabelWithoutATranslationKeepsItsTextAndListensToNothing) {
    auto* label = Engine::GameObject::Create("Label");
    auto* text = label->AddComponent<Engine::Text>();
    text->text = "authored";
    // Kept inactive until the key is set, so the one lookup made on enabling is for the missing
    // key.
    label->SetActive(false);
    label->AddComponent<LocalizeTextHandler>()->_key = "NOPE";
    label->SetActive(true);
    EXPECT_EQ(text->text, "authored");
    EXPECT_TRUE(Engine::Log::Contains("Given key : NOPE", Engine::LogType::Error));
    // The failed lookup also ends without a subscription, so a later language change does not
    // reach this label.
    EXPECT_EQ(Globrin::OnLanguageChange().Count(), 0u);
}

// Names each case after its language code, which works because the codes are plain letters and
// differ from one another.
INSTANTIATE_TEST_SUITE_P(Game, GameTexts, kLanguages, [](const testing::TestParamInfo<LanguageCase>& info) {
    return info.param.code;
});

}  // namespace
