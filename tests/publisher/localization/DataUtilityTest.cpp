/*
 * Checks how tab-separated sheets become tables of texts by key and language code, how a data
 * store imports and exports such sheets, and how a language configuration validates itself and
 * edits its locales. The tests share one configuration in which German is listed but inactive, so
 * a language that is switched off can be told from an unknown one. Sheets reach the parser as
 * plain lines or as files in the fixture's folder. Rejected input shows up as captured log
 * messages, while the accepted rest is compared as a whole table.
 */
#include <string>
#include <vector>

#include "publisher/localization/DataUtility.h"
#include "publisher/localization/Extensions.h"
#include "publisher/localization/LanguageConfig.h"
#include "publisher/localization/RawDataStore.h"
#include "tests/publisher/localization/LocalizationFixture.h"

namespace LocalizationTesting {
namespace {

using L::DataUtility;
using L::LanguageConfig;
using L::LocalizationTable;

LanguageConfig EnglishTurkish() {
    LanguageConfig c;
    // A locale is given as code, name and native name. Settings and sheet headers use the name,
    // parsed tables the code.
    c.locales = {{"en", "English", "English"}, {"tr", "Turkish", "Türkçe"}, {"de", "German", "Deutsch"}};
    c.ActiveLocaleSettings = {{"English", true}, {"Turkish", true}, {"German", false}};
    return c;
}

using Texts = Engine::Dictionary<std::string, std::string>;

class SheetTest : public LocalizationTest {
protected:
    // With onlyActive set, the column of an inactive language is rejected like that of an unknown
    // one.
    LocalizationTable Parse(const std::vector<std::string>& lines, bool onlyActive = false) {
        LocalizationTable table;
        DataUtility::ParseLines(lines, '\t', onlyActive, table, EnglishTurkish());
        return table;
    }
};

TEST_F(SheetTest, HeaderNamesColumnsAndRowsFillThem) {
    auto table = Parse({"Key\tEnglish\tTurkish", "HELLO\tHello\tMerhaba"});
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.at("HELLO"), (Texts{{"en", "Hello"}, {"tr", "Merhaba"}}));
}

TEST_F(SheetTest, MissingCellAndTabInsideQuotesFollowPlainTabSplitting) {
    // No quoting: the tab inside the quotes ends the cell, the rest lands in the next column.
    auto table = Parse({"Key\tEnglish\tTurkish", "SHORT\tOnly English", "QUOTED\t\"a\tb\"\tignored"});
    // A row that ends early leaves the language out of the entry altogether; it does not store an
    // empty text.
    EXPECT_EQ(table.at("SHORT"), (Texts{{"en", "Only English"}}));
    // The line splits into four cells, but the header names three columns, so the last cell has no
    // language and is dropped.
    EXPECT_EQ(table.at("QUOTED"), (Texts{{"en", "\"a"}, {"tr", "b\""}}));
}

TEST_F(SheetTest, RejectedHeaderCellsAreReportedAndIgnored) {
    auto table = Parse({"Key\tKlingon\tEnglish\tEnglish\tGerman", "K\tx\ten\ten2\tde"}, true);
    EXPECT_TRUE(LoggedError("Klingon title is not a valid language."));
    EXPECT_TRUE(LoggedError("English title not unique."));
    EXPECT_TRUE(LoggedError("German title is not a valid language."));  // inactive
    // Only the first English column survives: the second one is rejected, so en2 does not
    // overwrite en.
    EXPECT_EQ(table.at("K"), (Texts{{"en", "en"}}));
}

TEST_F(SheetTest, HeaderWithoutKnownLanguageMakesNextLineTheHeaderCandidate) {
    // The first line holds no language name and is passed over, so the second becomes the header
    // and K the first row.
    auto table = Parse({"Notes\tnothing", "Key\tTurkish", "K\tt"});
    EXPECT_EQ(table.at("K"), (Texts{{"tr", "t"}}));
}

TEST_F(SheetTest, ImportKeepsFirstTextOfKeyRepeatedInALaterSheet) {
    Write(folder / "a.tsv", "Key\tEnglish\nK\tfirst\n");
    Write(folder / "b.tsv", "Key\tEnglish\nK\tsecond\nL\tother\n");
    L::RawDataStore store;
    // Import replaces the table, so this key must be gone afterwards.
    store.Data["OLD"]["en"] = "gone";
    // Paths are separated by commas, and the empty one in the middle must not keep the second file
    // from being read.
    store.importPaths = (folder / "a.tsv").string() + ",," + (folder / "b.tsv").string();
    store.Import(EnglishTurkish());
    EXPECT_TRUE(LoggedError("K key not unique."));
    // Only the repeated key is refused; L from the same later sheet is still taken.
    EXPECT_EQ(store.Data.Keys(), (std::vector<std::string>{"K", "L"}));
    EXPECT_EQ(store.Data.at("K").at("en"), "first");
}

TEST_F(SheetTest, ExportedSheetImportsBack) {
    L::RawDataStore store;
    store.Data["K"]["en"] = "e";
    store.Data["K"]["tr"] = "t";
    // L has no English text, so its exported cell is empty and comes back as an empty string, not
    // as a missing entry.
    store.Data["L"]["tr"] = "only";
    ASSERT_TRUE(store.ExportActiveLanguagesAsSheet(folder / "out.tsv", EnglishTurkish()));
    L::RawDataStore back;
    back.importPaths = (folder / "out.tsv").string();
    back.Import(EnglishTurkish());
    EXPECT_EQ(back.Data.at("K"), (Texts{{"en", "e"}, {"tr", "t"}}));
    EXPECT_EQ(back.Data.at("L"), (Texts{{"en", ""}, {"tr", "only"}}));
}

TEST_F(SheetTest, Md5IsLowerCaseHexOfTheBytesAndEmptyForNoFile) {
    Write(folder / "abc.txt", "abc");
    EXPECT_EQ(DataUtility::Md5(folder / "abc.txt"), "900150983cd24fb0d6963f7d28e17f72");
    // A file that does not exist gives an empty digest instead of an exception.
    EXPECT_EQ(DataUtility::Md5(folder / "none.txt"), "");
}

// ---- configuration checks ----

struct CheckCase {
    std::string name;
    std::string defaultLanguage;
    // Settings are keyed by language name, not by code.
    Engine::Dictionary<std::string, bool> settingsBefore;
    std::vector<std::string> specialFonts;
    // The complete expected message, empty when the configuration is valid; each unknown font adds
    // a line of its own.
    std::string error;
    std::string defaultCode;
    Engine::Dictionary<std::string, bool> settingsAfter;
    // Compared for equality, so false also demands that the warning is absent.
    bool warnsDefaultActivated;
};

class ConfigCheckTest : public LocalizationTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ConfigCheckTest, Validate) {
    const CheckCase& c = GetParam();
    LanguageConfig config = EnglishTurkish();
    config.DefaultLanguage = c.defaultLanguage;
    // A marker: it survives when validation stops at an unknown default language and is replaced
    // by the found code otherwise.
    config.DefaultLanguageCode = "old";
    config.ActiveLocaleSettings = c.settingsBefore;
    // The check concerns the names only, so null fonts will do.
    for (const std::string& name : c.specialFonts) config.SpecialFonts[name] = nullptr;
    config.Validate();
    EXPECT_EQ(config.validationError, c.error);
    EXPECT_EQ(config.DefaultLanguageCode, c.defaultCode);
    EXPECT_EQ(config.ActiveLocaleSettings, c.settingsAfter);
    EXPECT_EQ(LoggedWarning("Default Language Set to Active."), c.warnsDefaultActivated);
}

// An unknown default language leaves the settings as they were. Otherwise they are rebuilt from
// the locales: in the second case Gone has no locale and disappears, while German had no entry and
// is added as false. An inactive default language is switched on with a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigCheckTest,
    ::testing::Values(
        CheckCase{"DefaultMissing", "Klingon", {{"English", true}}, {}, "Default Language Does Not Exist!", "old",
                  {{"English", true}}, false},
        CheckCase{"SettingsRebuiltInLocaleOrder", "Turkish", {{"Gone", true}, {"Turkish", true}, {"English", true}}, {},
                  "", "tr", {{"English", true}, {"Turkish", true}, {"German", false}}, false},
        CheckCase{"DefaultSetActive", "English", {}, {}, "", "en",
                  {{"English", true}, {"Turkish", false}, {"German", false}}, true},
        CheckCase{"FontOfUnknownLanguage", "English", {{"English", true}}, {"Turkish", "Elvish", "Dwarvish"},
                  "Font Elvish does not exist\nFont Dwarvish does not exist\n", "en",
                  {{"English", true}, {"Turkish", false}, {"German", false}}, false}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST_F(LocalizationTest, LocaleProviderKeepsTheSettingsEntry) {
    LanguageConfig config = EnglishTurkish();
    const L::Locale french{"fr", "French", "Français"};
    config.AddLocale(french);
    // A locale that is new to the settings starts inactive.
    EXPECT_EQ(config.ActiveLocaleSettings.at("French"), false);
    config.ActiveLocaleSettings["French"] = true;
    // Adding the locale again must not reset the entry that was just switched on.
    config.AddLocale(french);
    EXPECT_TRUE(config.ActiveLocaleSettings.at("French"));
    EXPECT_TRUE(config.RemoveLocale(french));
    // One removal is enough although the locale was added twice.
    EXPECT_FALSE(config.RemoveLocale(french));
    EXPECT_EQ(config.GetLocale(L::LocaleIdentifier{"tr"})->name, "Turkish");
    EXPECT_EQ(L::Extensions::NativeName(config.GetLocaleByName("Turkish")), "Türkçe");
    // An unknown code can be passed straight on: the result of the failed lookup yields an empty
    // code.
    EXPECT_EQ(L::Extensions::Code(config.GetLocale("xx")), "");
    EXPECT_EQ(config.GetLanguageNames(), (std::vector<std::string>{"English", "Turkish", "German"}));
}

}  // namespace
}  // namespace LocalizationTesting
