/*
 * Opens the default consent popup as on a first launch and checks its texts, its links, its
 * closing and what happens when its template cannot be used. Tests change the configuration or the
 * data store first, then call Open(), which starts the manager and steps the frame that creates
 * the popup. From there they act on the view directly, and read the outcome from the manager's
 * stored answer, its log lines and the results collected in reported. A recorded answer and a
 * finished start are separate events here: confirming stores Yes at once, while the report waits
 * for the close animation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "engine/text/RichTextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLinks.h"
#include "publisher/consent/DataConsentLocalizedView.h"
#include "publisher/consent/DetailedConsentView.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"
#include "publisher/privacypolicy/PrivacyPolicyRegistration.h"
#include "tests/publisher/consent/ConsentFixture.h"

namespace ConsentTest {
namespace {

namespace L = OrvendellGames::Localization;
using OrvendellGames::DataUsageConsent::DataConsentLocalizedView;
using OrvendellGames::DataUsageConsent::DetailedConsentView;
using R = InitializationResult;
using ::testing::Contains;
using ::testing::HasSubstr;

// The paragraph is compared as a whole string, so this markup has to match the filled-in link
// exactly; the id in the link tag is what Links() returns.
const std::string kPrivacy = R"(<link="privacy"><color=#00C000><b>Privacy Policy</b></color></link>)";
const std::string kTerms = R"(<link="terms"><color=#00C000><b>Terms of Service</b></color></link>)";

// A first launch without a service, with the shipped popup, texts and languages.
class DefaultPopupTest : public ConsentFixture {
protected:
    void SetUp() override {
        ConsentFixture::SetUp();
        Engine::Application::streamingAssetsPath = TestSupport::SourcePath("assets/StreamingAssets").string();
        L::Globrin::Inject();
    }
    void TearDown() override {
        // The path is static and would carry over into later tests, so it is cleared here.
        Engine::Application::streamingAssetsPath.clear();
        ConsentFixture::TearDown();
    }
    // The popup's data store, shared with the configuration.
    static L::BaseDataStore& Texts() { return *Config()->LocalizationDataStore; }
    // Returns null when no popup or no view is found, so callers assert on it before use. Texts
    // and settings have to be changed before the call, as the popup is filled while it opens.
    DetailedConsentView* Open() {
        Start();
        Engine::GameObject* popup = OpenedPopup();
        return popup ? popup->GetComponent<DetailedConsentView>() : nullptr;
    }
    static std::string Paragraph(DetailedConsentView* view) { return view->consentText->text; }
    // The button's label is held by the localized view, a second component on the same object as
    // the consent view.
    static std::string Button(DetailedConsentView* view) {
        return view->gameObject()->GetComponent<DataConsentLocalizedView>()->ConfirmAndPlayText->text;
    }
    // The links of the paragraph, in order.
    static std::vector<std::string> Links(DetailedConsentView* view) {
        Engine::Text& text = *view->consentText;
        return Engine::RichTextLayout(text.text, *Engine::TextLinks::LayoutSettings(text)).Links();
    }
    // A tap on the first glyph of the paragraph's link of that index (-1: a glyph off every link).
    static void Tap(DetailedConsentView* view, int link) {
        Engine::Text& text = *view->consentText;
        const auto settings = Engine::TextLinks::LayoutSettings(text);
        ASSERT_TRUE(settings);
        const Engine::Rect screen = text.rectTransform()->ScreenRect();
        const Engine::RichTextLayout layout(text.text, *settings);
        for (const auto& glyph : layout.Glyphs()) {
            if (glyph.Link != link) continue;
            Engine::PointerEventData click;
            click.position = {screen.xMin() + (glyph.Column + 0.5f) * settings->CharWidth,
                              screen.yMax() - (glyph.Line + 0.5f) * settings->LineHeight};
            view->OnPointerClick(click);
            return;
        }
        // Reached when the text has no glyph with that link index, so a tap that could not be made
        // is not mistaken for one that was ignored.
        FAIL() << "no glyph of link " << link;
    }
};

struct TextCase {
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    // Chooses the wording of both paragraph and button: the native set has the button "OK", the
    // older one "Confirm and play".
    bool useNativeTexts;
    std::string key;    // a text of the data store replaced before the popup opens (empty: none)
    std::string value;  // its English text; empty removes the key
    // Empty in the cases where a needed text is missing or its format is bad; the button must be
    // filled even then.
    std::string paragraph;
    std::string button;
};

class PopupTextTest : public DefaultPopupTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PopupTextTest, FillsParagraphAndButton) {
    const TextCase& c = GetParam();
    Config()->UseNativeTexts = c.useNativeTexts;
    if (!c.key.empty()) {
        // Clears the text in every language, not just English, so no other language can fill the
        // gap.
        if (c.value.empty()) Texts().Data[c.key].Clear();
        else Texts().Data[c.key]["en"] = c.value;
    }
    DetailedConsentView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Paragraph(view), c.paragraph);
    EXPECT_EQ(Button(view), c.button);
    // Checked in every case, since trouble with the paragraph must not affect this line.
    EXPECT_EQ(view->thanksForDownloadingText->text, "Thanks for downloading Pelliquin Puzzle!");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PopupTextTest,
    ::testing::Values(
        TextCase{"NativeParagraph", true, "", "",
                 "To make Pelliquin Puzzle free, we and our partners use your data for personalized ads and content. "
                 "Read our " + kPrivacy + " and " + kTerms + ".",
                 "OK"},
        TextCase{"OlderParagraphWithCompanyAndAge", false, "", "",
                 "We and our partners use your data for personalized ads and content, as our " + kPrivacy + " and " +
                     kTerms + " describe.\n\nBy playing a game of Pelliquin Studio you confirm that you are at least 16 "
                              "years old.",
                 "Confirm and play"},
        TextCase{"MissingTermsTextKeepsParagraph", true, "DataConsentCheckToS", "", "", "OK"},
        TextCase{"BadFormatKeepsParagraph", true, "NativeConsentParagraph", "Read {1} and {3}", "", "OK"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST_F(DefaultPopupTest, BadFormatIsAFatalLineOnTheManagersLogger) {
    // The placeholder is never closed, so formatting fails; the popup has to open all the same.
    Texts().Data["NativeConsentParagraph"]["en"] = "{0";
    ASSERT_NE(Open(), nullptr);
    EXPECT_THAT(ManagerLines(), Contains(HasSubstr("Format error in: By playing a game of {2}")));
}

TEST_F(DefaultPopupTest, BadThankYouFormatKeepsItsTextAndTheButtonWorks) {
    Texts().Data["ThanksForDownloading"]["en"] = "Thanks {0 for {1}";
    DetailedConsentView* view = Open();
    ASSERT_NE(view, nullptr);
    // When formatting fails the unformatted text is shown, braces included.
    EXPECT_EQ(view->thanksForDownloadingText->text, "Thanks {0 for {1}");
    // Raises the button's event directly; a stored Yes shows that the handler was attached despite
    // the bad text.
    view->okButton->onClick.Raise();
    EXPECT_EQ(Manager::UserConsent(), UserResponse::Yes);
}

TEST_F(DefaultPopupTest, ConfirmRecordsYesAndTheCloseAnimationEndsTheStart) {
    DetailedConsentView* view = Open();
    ASSERT_NE(view, nullptr);
    // Becomes false once the object is destroyed, so it can still be asked at the end, when the
    // view pointer must no longer be used.
    Engine::Ref<Engine::GameObject> popup(view->gameObject());
    // Time the player spends on the popup, which the duration check at the end expects to find as
    // at least two seconds.
    world->Advance(2);
    view->okButton->onClick.Raise();
    EXPECT_EQ(Manager::UserConsent(), UserResponse::Yes);
    EXPECT_TRUE(view->popupAnimator->GetBool("close"));
    EXPECT_TRUE(reported.empty()) << "the animation is still playing";
    // Lets the close animation run out; its end is what dismisses the popup and completes the
    // start.
    world->Advance(0.5);
    EXPECT_EQ(reported, std::vector<R>{R::Initialized});
    EXPECT_FALSE(popup) << "destroyed by the dismiss handler";
    EXPECT_GE(Manager::Instance().UserResponseDuration(), 2.0);
    EXPECT_THAT(ManagerLines(), Contains(HasSubstr("Dismissed at prompt instantiated at OpenDefaultPopup. Duration: ")));
}

TEST_F(DefaultPopupTest, DismissRunsOnce) {
    DetailedConsentView* view = Open();
    ASSERT_NE(view, nullptr);
    view->OnClose();
    // If the second call were handled like the first, reported would hold two entries.
    view->OnClose();
    Step();
    EXPECT_EQ(reported, std::vector<R>{R::Initialized});
}

TEST_F(DefaultPopupTest, LinksOpenTheirPagesAndThePopupStays) {
    std::vector<std::string> opened;
    // Replaces the real page openers with recorders, privacy first and terms second.
    DetailedConsentView::SetLinkActions({[&] { opened.push_back("privacy"); }, [&] { opened.push_back("terms"); }});
    DetailedConsentView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Links(view), (std::vector<std::string>{"privacy", "terms"}));
    // Index -1 taps plain text, which must open nothing, so two entries are expected from three
    // taps.
    for (int link : {0, 1, -1}) Tap(view, link);
    EXPECT_EQ(opened, (std::vector<std::string>{"privacy", "terms"}));
    EXPECT_TRUE(reported.empty());
    EXPECT_NE(Engine::GameObject::Find("DefaultConsentPopup(Clone)"), nullptr);
}

TEST_F(DefaultPopupTest, PrivacyLinkOpensThePrivacyPopupOverTheConsentPopup) {
    // The link actions are left at their defaults in this test, so the tap leads to the real
    // privacy popup and its module has to be registered.
    OrvendellGames::PrivacyPolicyPopup::RegisterPrivacyPolicy();
    DetailedConsentView* view = Open();
    ASSERT_NE(view, nullptr);
    // Link 0 is the privacy link, as it comes first in the paragraph.
    Tap(view, 0);
    EXPECT_TRUE(OrvendellGames::PrivacyPolicyPopup::PrivacyPolicy::ActiveView());
    EXPECT_NE(Engine::GameObject::Find("DefaultConsentPopup(Clone)"), nullptr);
}

TEST_F(DefaultPopupTest, LanguageSwitchReappliesTheRawThankYouLine) {
    DetailedConsentView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(L::Globrin::ChangeLanguageByCode("tr"));
    // The switch puts back the stored text with {0} still in it, whereas opening the popup had
    // filled in the game's name.
    EXPECT_EQ(view->thanksForDownloadingText->text, "{0} oyununu indirdiğiniz için teşekkürler!");
    EXPECT_EQ(Button(view), "Tamam");
}

struct TemplateCase {
    friend void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    std::string prefab;  // JSON of the template; empty for none
    std::string line;
};

class PopupTemplateTest : public DefaultPopupTest, public ::testing::WithParamInterface<TemplateCase> {};

// Covers a null template and a prefab that lacks the view. The popup is opened on the next frame,
// so the problem comes to light only then, and nothing may be reported before the first Step().
TEST_P(PopupTemplateTest, WithoutAPromptTheStartStillReports) {
    const TemplateCase& c = GetParam();
    Config()->DefaultPopupTemplate = c.prefab.empty() ? nullptr : Engine::Prefab::FromText(c.prefab, "Bare");
    Start();
    EXPECT_TRUE(reported.empty());
    Step();
    EXPECT_EQ(reported, std::vector<R>{R::Initialized});
    // Going on without a prompt must not count as consent, so the answer stays Unknown although
    // the start succeeded.
    EXPECT_EQ(Manager::UserConsent(), UserResponse::Unknown);
    EXPECT_THAT(ManagerLines(), Contains(c.line));
    // One more frame, after which no instance of the unusable prefab may be left in the scene.
    Step();
    EXPECT_EQ(Engine::GameObject::Find("Bare(Clone)"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, PopupTemplateTest,
    ::testing::Values(TemplateCase{"Missing", "", "The default popup template is missing; continuing without the popup"},
                      TemplateCase{"WithoutView", R"({"id": 1, "name": "Bare"})",
                                   "The default popup template has no consent prompt view; continuing without the popup"}),
    [](const ::testing::TestParamInfo<TemplateCase>& info) { return info.param.name; });

TEST_F(DefaultPopupTest, TemplateChecksNameMissingReferences) {
    // A bare object with no references assigned, so each check in OnValidate has something to
    // report. The lists are compared in full, which fixes the wording and the order of the
    // messages.
    auto* go = Engine::GameObject::Create("Empty");
    auto* prompt = go->AddComponent<DetailedConsentView>();
    EXPECT_EQ(prompt->OnValidate(), (std::vector<std::string>{"thanksForDownloadingText is null, is there a missing reference?",
                                                              "consentText cannot be null.",
                                                              "okButton; 'Confirm Button' cannot be null.",
                                                              "popupAnimator component is missing."}));
    auto* texts = go->AddComponent<DataConsentLocalizedView>();
    EXPECT_EQ(texts->OnValidate(), (std::vector<std::string>{"dataStore is needed for localization, cannot be null.",
                                                             "ThanksForDownloadingText is null.", "ConfirmAndPlayText is null.",
                                                             "DataConsentCheckText is needed for localization, cannot be null."}));
}

}  // namespace
}  // namespace ConsentTest
