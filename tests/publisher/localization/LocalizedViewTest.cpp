/*
 * Checks views that keep text components in step with the module's language. A view fills its
 * texts when it is enabled, follows switches while it stays enabled and notifies subscribers of
 * changed texts. The tests also cover copied, disabled and destroyed views, and a view that brings
 * its own data store instead of using the main service.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "publisher/localization/BasicLocalizeHelper.h"
#include "publisher/localization/LocalizedView.h"
#include "publisher/localization/RawDataStore.h"
#include "tests/publisher/localization/LocalizationFixture.h"

namespace LocalizationTesting {
namespace {

using L::Globrin;

class LocalizedViewTest : public LocalizationTest {
protected:
    // A view over two text components, HELLO and BYE.
    L::LocalizedView* MakeView(bool active = true) {
        auto* go = Engine::GameObject::Create("View");
        // Switched off before the components are added, so that adding the view does not enable
        // it.
        if (!active) go->SetActive(false);
        hello = go->AddComponent<Engine::Text>();
        bye = go->AddComponent<Engine::Text>();
        auto view = std::make_shared<L::LocalizedView>();
        view->localizedTexts["HELLO"] = Engine::Ref<Engine::Text>(hello);
        view->localizedTexts["BYE"] = Engine::Ref<Engine::Text>(bye);
        // Added last, because on an active object the view starts at once and reads the texts
        // entered above.
        return static_cast<L::LocalizedView*>(go->AddComponent(view));
    }
    Engine::Text* hello = nullptr;
    Engine::Text* bye = nullptr;
};

TEST_F(LocalizedViewTest, ShowsCurrentTextsAndRewritesChangedOnesOnceOnSwitch) {
    StartModule();
    L::LocalizedView* view = MakeView();
    EXPECT_EQ(hello->text, "Hello");
    EXPECT_EQ(bye->text, "Goodbye");
    std::vector<std::string> heard;
    // Subscribing calls the listener immediately with the current text and init set to true.
    view->Subscribe("HELLO", [&](bool init, std::string text) { heard.push_back((init ? "init:" : "") + text); });
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
    EXPECT_EQ(hello->text, "Merhaba");
    EXPECT_EQ(bye->text, "Hoşça kal");
    // Exactly one further call for the switch: a listener is not told twice of the same text.
    EXPECT_EQ(heard, (std::vector<std::string>{"init:Hello", "Merhaba"}));
    EXPECT_EQ(view->ActiveLanguage(), "tr");
    ASSERT_TRUE(hello->font);
    EXPECT_EQ(hello->font->name, "Special");
}

TEST_F(LocalizedViewTest, KeyWithoutTextInNewLanguageKeepsPreviousText) {
    StartModule();
    MakeView();
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("de"));  // inactive: helpers stay on English
    Write(Packaged("en"), "HELLO = Hi\n");
    // The changed digest makes the return to English copy the shortened file, which has no BYE
    // line.
    Globrin::Config()->Md5Hashes["en"] = "digest-en-2";
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("en"));
    EXPECT_EQ(hello->text, "Hi");
    // BYE has no English text any more, so the Turkish one stays instead of being blanked.
    EXPECT_EQ(bye->text, "Hoşça kal");
}

TEST_F(LocalizedViewTest, DisabledViewStopsFollowingAndCatchesUpOnEnable) {
    StartModule();
    L::LocalizedView* view = MakeView();
    view->gameObject()->SetActive(false);
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
    EXPECT_EQ(hello->text, "Hello");
    view->gameObject()->SetActive(true);
    // Enabling alone brings the text up to date; no further switch is needed.
    EXPECT_EQ(hello->text, "Merhaba");
}

TEST_F(LocalizedViewTest, CopyStartsFreshOverItsOwnTexts) {
    StartModule();
    L::LocalizedView* original = MakeView(false);  // a template: never enabled
    original->gameObject()->SetActive(true);
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
    L::LocalizedView* copy = Engine::Instantiate(original);
    EXPECT_TRUE(copy->IsInitialized());
    auto* copiedHello = copy->localizedTexts.at("HELLO").Get();
    ASSERT_TRUE(copiedHello);
    // The copy must point to its own text components, or both views would write to the original's.
    EXPECT_NE(copiedHello, hello);
    EXPECT_EQ(copiedHello->text, "Merhaba");
    // Makes sure that the next check sees a fresh write and not a text left from copying.
    copiedHello->text = "edited";
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("en"));
    EXPECT_EQ(copiedHello->text, "Hello");
    EXPECT_EQ(hello->text, "Hello");
}

TEST_F(LocalizedViewTest, SubjectMisuseIsReported) {
    StartModule();
    L::LocalizedView* view = MakeView();
    // The key is already known from the texts given to the view, so setting it again only warns.
    view->Set("HELLO");
    EXPECT_TRUE(LoggedWarning("HELLO already exists."));
    EXPECT_FALSE(view->Subscribe("NOPE", [](bool, std::string) {}));
    EXPECT_TRUE(LoggedError("NOPE does not exist."));
    // Removing an unknown key is a warning, while subscribing to one is an error and returns
    // false.
    view->Remove("NOPE");
    EXPECT_TRUE(LoggedWarning("NOPE does not exist."));
    view->Remove("HELLO");
    EXPECT_EQ(view->Current("HELLO"), nullptr);
}

// A view over its own data asset, as the module popups build theirs.
class StoreView : public L::LocalizedViewBase {
    PQ_COMPONENT(StoreView)
public:
    // Must be set before the component is added, because the helper is built from it during
    // initialization.
    std::shared_ptr<L::RawDataStore> store;
    std::string shown;

    void OnLanguageChange() override { shown = localizer->Get("K", "-"); }
    void OnFontChange(std::shared_ptr<Engine::Font>) override {}

protected:
    void Initialize() override {
        localizer = L::BasicLocalizeHelper::Create(store);
        localizer->InitializeDefault();
    }
};

TEST_F(LocalizedViewTest, DestroyedViewLeavesItsHelperSafeInTheModule) {
    StartModule();
    auto* go = Engine::GameObject::Create("Popup");
    auto component = std::make_shared<StoreView>();
    component->store = std::make_shared<L::RawDataStore>();
    component->store->Data["K"]["en"] = "en";
    component->store->Data["K"]["tr"] = "tr";
    auto* view = static_cast<StoreView*>(go->AddComponent(component));
    // Drops the test's own reference, so that it does not keep the view alive after the object is
    // destroyed.
    component.reset();
    EXPECT_EQ(view->shown, "en");
    Engine::Destroy(go);
    Step();
    // The main service and the helper of the destroyed view, which the module still holds.
    ASSERT_EQ(Globrin::ActiveHelpers().size(), 2u);
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
    // The helper still switches although its view is gone, so the switch must not call back into
    // the view.
    EXPECT_EQ(Globrin::ActiveHelpers()[1]->ActiveLanguage(), "tr");
}

TEST_F(LocalizedViewTest, ViewWithoutLocalizerIsReported) {
    // The start is left out on purpose: the view finds no localizer, reports it and leaves its
    // texts empty.
    MakeView();  // no module service yet
    EXPECT_TRUE(LoggedError("localizer is null."));
    EXPECT_EQ(hello->text, "");
}

}  // namespace
}  // namespace LocalizationTesting
