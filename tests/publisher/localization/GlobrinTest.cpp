/*
 * Drives the localization module through starts and language switches and checks what it reports,
 * shows and stores. A start takes its language from the preferences, the system or the configured
 * default, so each test sets these up before it starts the module. The module's own language and
 * the one its helpers show are tracked apart, because a locale that exists but is inactive changes
 * the first and sends the helpers to the default. On a switch the helpers load in creation order,
 * and listeners of the change event hear of it afterwards.
 */
#include <optional>
#include <string>
#include <vector>

#include "publisher/localization/BasicLocalizeHelper.h"
#include "publisher/localization/RawDataStore.h"
#include "tests/publisher/localization/LocalizationFixture.h"

namespace LocalizationTesting {
namespace {

using L::Globrin;
using OrvendellGames::Tinkwell::InitializationResult;

// ---- start language ----

struct StartCase {
    std::string name;
    std::optional<std::string> stored;  // "PrefActiveLanguage" before the start
    // Empty when the system reports no language.
    std::string system;
    std::string code;   // the module's language afterwards
    std::string hello;  // the main service's text of HELLO
    // The code the main service ended up with, which differs from the module's code when that
    // locale is inactive.
    std::string prefAfter;
};

class StartLanguageTest : public LocalizationTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartLanguageTest, ChoosesStoredThenSystemThenDefault) {
    const StartCase& c = GetParam();
    // Without a stored value the key is left unset, which is what a first start finds.
    if (c.stored) Engine::PlayerPrefs::SetString(L::LocalizationUtility::PrefActiveLanguage, *c.stored);
    Engine::SystemInfo::systemLanguage = c.system;
    // The start reads the preference and the system language, so both must be in place by now.
    StartModule();
    auto globrin = Globrin::Instance();
    ASSERT_TRUE(globrin);
    EXPECT_TRUE(globrin->IsReady());
    EXPECT_EQ(globrin->State().Value(), InitializationResult::Initialized);
    EXPECT_EQ(Globrin::ActiveLanguageCode(), c.code);
    EXPECT_EQ(Text("HELLO"), c.hello);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(L::LocalizationUtility::PrefActiveLanguage), c.prefAfter);
}

// An unknown stored code is passed over: with xx stored and tr as system language the start picks
// tr, and with ja as system language it goes on to the default en. In the last case de is a known
// locale and becomes the module's code, but being inactive it makes the service show and store en.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartLanguageTest,
    ::testing::Values(StartCase{"FirstStartUnknownSystemUsesDefault", std::nullopt, "ja", "en", "Hello", "en"},
                      StartCase{"FirstStartNoSystemLanguage", std::nullopt, "", "en", "Hello", "en"},
                      StartCase{"SystemLanguageWithLocale", std::nullopt, "tr", "tr", "Merhaba", "tr"},
                      StartCase{"StoredBeatsSystem", "tr", "en", "tr", "Merhaba", "tr"},
                      StartCase{"StoredUnknownFallsToSystem", "xx", "tr", "tr", "Merhaba", "tr"},
                      StartCase{"StoredUnknownFallsToDefault", "xx", "ja", "en", "Hello", "en"},
                      StartCase{"InactiveSystemLocaleShowsDefaultTexts", std::nullopt, "de", "de", "Hello", "en"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(LocalizationTest, FirstStartCleansWorkingFolderOnceAndCopiesTheLanguage) {
    std::filesystem::create_directories(folder / "Languages");
    Write(folder / "Languages" / "stale.txt", "OLD = stale");
    StartModule();
    // The first-start preference is not set yet, so the start empties the working folder before it
    // copies the language.
    EXPECT_FALSE(std::filesystem::exists(folder / "Languages" / "stale.txt"));
    EXPECT_TRUE(std::filesystem::exists(Working("en")));
    // This mark keeps later starts from emptying the folder again.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(L::LocalizationUtility::PrefsFirstLangInitialization), 1);
    // The digest is recorded with the copy; later loads compare it to decide whether to copy
    // again.
    EXPECT_EQ(Stored("en"), "digest-en-1");
}

TEST_F(LocalizationTest, LaterStartKeepsTheWorkingFolder) {
    // Stands for an earlier start, so the cleaning is skipped and the foreign file survives.
    Engine::PlayerPrefs::SetInt(L::LocalizationUtility::PrefsFirstLangInitialization, 1);
    std::filesystem::create_directories(folder / "Languages");
    Write(folder / "Languages" / "other.txt", "KEEP = me");
    StartModule();
    EXPECT_TRUE(std::filesystem::exists(folder / "Languages" / "other.txt"));
}

TEST_F(LocalizationTest, MissingConfigurationFailsOnceAndStaysReady) {
    Engine::Resources::SetRoot(folder);  // no Config/LanguageConfig here
    StartModule();
    auto globrin = Globrin::Instance();
    EXPECT_TRUE(LoggedError("LanguageConfig does not exist."));
    // Ready means that the start has ended, even in failure; the state tells how it ended.
    EXPECT_TRUE(globrin->IsReady());
    EXPECT_EQ(globrin->State().Value(), InitializationResult::FailedToInitialize);
    // Cleared so that the next check sees only what the second call logs.
    Engine::Log::ClearCaptured();
    globrin->Initialize();
    EXPECT_FALSE(LoggedError("LanguageConfig does not exist."));
    EXPECT_TRUE(Globrin::ActiveLanguageCode().empty());
    // Without a configuration there are no locales to search, so a switch is refused by its return
    // value.
    EXPECT_FALSE(Globrin::ChangeLanguageByCode("en"));
}

TEST_F(LocalizationTest, SecondServiceIsRefusedAndFirstStays) {
    StartModule();
    auto first = Service();
    // The refused name appears in the error, and the registered service object stays the same one.
    Globrin::SetService("Other", L::DefaultLocalizeService::Create());
    EXPECT_TRUE(LoggedError("Cannot register Other, localization service has already been initialized."));
    EXPECT_EQ(Service(), first);
}

// ---- switching ----

TEST_F(LocalizationTest, ChangeLanguageByCodeRefusesUnknownAndIgnoresSameCode) {
    StartModule();
    std::vector<std::string> events;
    // Added after the start, so the choice of the first language is not among the recorded events.
    Globrin::OnLanguageChange().Add([&](std::string code) { events.push_back(code); });
    EXPECT_FALSE(Globrin::ChangeLanguageByCode("xx"));
    EXPECT_TRUE(LoggedError("Cannot find a xx in existing locales."));
    // Asking for the current language succeeds but raises no event.
    EXPECT_TRUE(Globrin::ChangeLanguageByCode("en"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Globrin::ActiveLanguageCode(), "en");
}

TEST_F(LocalizationTest, InactiveCodeSwitchesModuleButHelpersShowDefault) {
    StartModule();
    // Leaves the default first, so that the later fall back to en is a real change for the
    // service.
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
    std::vector<std::string> events;
    Globrin::OnLanguageChange().Add([&](std::string code) { events.push_back(code); });
    EXPECT_TRUE(Globrin::ChangeLanguageByCode("de"));
    EXPECT_TRUE(LoggedWarning("Selected Language de is not among active locales, resetting to default en."));
    EXPECT_EQ(Globrin::ActiveLanguageCode(), "de");
    EXPECT_EQ(Service()->ActiveLanguage(), "en");
    EXPECT_EQ(Text("HELLO"), "Hello");
    // The preference holds the language the helpers show, while the event below carries the
    // module's code.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(L::LocalizationUtility::PrefActiveLanguage), "en");
    EXPECT_EQ(events, std::vector<std::string>{"de"});
}

// Records its switches into a shared journal.
class RecordingHelper : public L::BaseLocalizeHelper {
public:
    static std::shared_ptr<RecordingHelper> Create(std::vector<std::string>& journal, std::string id) {
        return Make<RecordingHelper>(journal, std::move(id));
    }
    RecordingHelper(Token, std::vector<std::string>& journal, std::string id) : _journal(journal), _id(std::move(id)) {}
    std::string Get(const std::string&, const std::string& fallback) override { return fallback; }
    // Clears the value on a miss, as the data-asset helper does, so a caller never keeps an old
    // text.
    bool TryGet(const std::string&, std::string& value) override {
        value.clear();
        return false;
    }

protected:
    void LoadData(const std::string& code) override {
        // The busy mark is noted at the moment the load begins, which shows that the base class
        // sets it before calling this.
        _journal.push_back(_id + ":" + code + (IsBusy() ? ":busy" : ""));
        // The load ends here; without this the helper would still count as busy after the switch.
        SetBusy(false);
    }
    void UnloadData() override {}

private:
    // Held by reference, so the journal must outlive every switch that reaches this helper.
    std::vector<std::string>& _journal;
    std::string _id;
};

TEST_F(LocalizationTest, HelpersSwitchInCreationOrderThenTheEventOnce) {
    StartModule();
    std::vector<std::string> journal;
    auto a = RecordingHelper::Create(journal, "a");
    auto b = RecordingHelper::Create(journal, "b");
    Globrin::OnLanguageChange().Add([&](std::string code) {
        // Asking the main service inside the event shows that it has already switched when
        // listeners are called.
        journal.push_back("event:" + code + ":" + Service()->ActiveLanguage());
    });
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
    // There is no entry for en: creating a helper does not load it, the first load comes with the
    // switch.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:tr:busy", "b:tr:busy", "event:tr:tr"}));
    EXPECT_FALSE(a->IsBusy());
}

TEST_F(LocalizationTest, SpecialFontOfTheActiveLanguageElseDefault) {
    StartModule();
    ASSERT_TRUE(Globrin::SpecialFont());
    // English has no special font of its own, so the configured default is returned instead of
    // null.
    EXPECT_EQ(Globrin::SpecialFont()->name, "Default");
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
    ASSERT_TRUE(Globrin::SpecialFont());
    EXPECT_EQ(Globrin::SpecialFont()->name, "Special");
}

// ---- data-asset helper ----

struct FallbackCase {
    std::string name;
    // Switched to before the helper is created, so the helper has to pick up the current language
    // by itself.
    std::string language;  // the module's language
    std::string key;
    bool found;
    // Empty when the key is not found, since a miss must clear the old value.
    std::string text;
};

class BasicHelperTest : public LocalizationTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(BasicHelperTest, ReadsActiveLanguageThenDefault) {
    const FallbackCase& c = GetParam();
    StartModule();
    auto store = std::make_shared<L::RawDataStore>();
    store->Data["BOTH"]["en"] = "both-en";
    store->Data["BOTH"]["tr"] = "both-tr";
    store->Data["ENONLY"]["en"] = "only-en";
    store->Data["TRONLY"]["tr"] = "only-tr";
    ASSERT_TRUE(Globrin::ChangeLanguageByCode(c.language));
    auto helper = L::BasicLocalizeHelper::Create(store);
    helper->InitializeDefault();
    // Shows that a failed lookup overwrites what the caller had in the variable.
    std::string value = "stale";
    EXPECT_EQ(helper->TryGet(c.key, value), c.found);
    EXPECT_EQ(value, c.text);
    // The caller's fallback comes last, after the active and the default language have both given
    // nothing.
    EXPECT_EQ(helper->Get(c.key, "fallback"), c.found ? c.text : "fallback");
}

// The search goes from the active language to the default and no further. ENONLY under tr finds
// the English text, but TRONLY under en finds nothing, because Turkish is neither active nor
// default there.
INSTANTIATE_TEST_SUITE_P(Cases, BasicHelperTest,
                         ::testing::Values(FallbackCase{"ActiveText", "tr", "BOTH", true, "both-tr"},
                                           FallbackCase{"DefaultTextWhenActiveHasNone", "tr", "ENONLY", true, "only-en"},
                                           FallbackCase{"DefaultActiveWithoutText", "en", "TRONLY", false, ""},
                                           FallbackCase{"UnknownKey", "tr", "NOPE", false, ""}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

TEST_F(LocalizationTest, HelperMadeAfterStartFollowsLaterSwitches) {
    StartModule();
    auto store = std::make_shared<L::RawDataStore>();
    store->Data["K"]["en"] = "en-text";
    store->Data["K"]["tr"] = "tr-text";
    auto helper = L::BasicLocalizeHelper::Create(store);
    // Loads the module's current language; from here on the module passes switches to the helper
    // without further calls.
    helper->InitializeDefault();
    EXPECT_EQ(helper->Get("K", ""), "en-text");
    ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
    EXPECT_EQ(helper->Get("K", ""), "tr-text");
    // The main service and this helper.
    EXPECT_EQ(Globrin::ActiveHelpers().size(), 2u);
}

}  // namespace
}  // namespace LocalizationTesting
