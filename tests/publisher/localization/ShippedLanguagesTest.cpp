/*
 * Holds the shipped language files to the configuration and to each other, then reads three of
 * them through the running module. The fixture points resources and streaming assets at the source
 * tree, so the module and the direct file reads see the same files. One test compares digests and
 * key sets, with English as the reference. The parameterized test switches language and compares
 * every looked-up text with the value parsed straight from the file.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/storage/Files.h"
#include "engine/text/Bidi.h"
#include "publisher/localization/DataUtility.h"
#include "publisher/localization/LanguageFile.h"
#include "tests/publisher/localization/LocalizationFixture.h"

namespace LocalizationTesting {
namespace {

using L::Globrin;

// The app's own configuration and language files, as the desktop build reads them.
class ShippedLanguagesTest : public LocalizationTest {
protected:
    // The base set-up runs first so that it cannot overwrite the two paths set here.
    void SetUp() override {
        LocalizationTest::SetUp();
        Engine::Resources::SetRoot(TestSupport::SourcePath("assets"));
        Engine::Application::streamingAssetsPath = TestSupport::SourcePath("assets/StreamingAssets").string();
    }
    // A failed read is recorded as a test failure but does not stop the caller, which goes on with
    // whatever Value holds.
    static std::vector<std::string> FileLines(const std::string& code) {
        auto lines = Engine::Files::ReadLines(TestSupport::SourcePath("assets/StreamingAssets/Languages/" + code + ".txt"));
        EXPECT_TRUE(lines.Ok()) << lines.Error;
        return lines.Value;
    }
};

TEST_F(ShippedLanguagesTest, DigestsMatchTheFilesAndEveryLocaleHasEveryKey) {
    auto config = Globrin::Config();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->DefaultFont);
    std::set<std::string> englishKeys;
    for (const std::string& line : FileLines("en")) englishKeys.emplace(L::LanguageFile::ParseLine(line).Key);
    // These keys are checked in English only; the set comparison further down extends the demand
    // to every locale.
    for (const char* key : {"LOADING", "AUDIOTEXT", "ThanksForDownloading", "DataConsentCheck", "DataConsentCheckPP",
                            "DataConsentCheckToS", "DataConsentParagraph", "NativeConsentParagraph", "ConfirmAndPlay", "OK"})
        EXPECT_TRUE(englishKeys.count(key)) << key;
    for (const L::Locale& locale : config->Locales()) {
        SCOPED_TRACE(locale.code);
        const auto file = TestSupport::SourcePath("assets/StreamingAssets/Languages/" + locale.code + ".txt");
        // Stops before the dereference below. A locale without a digest therefore ends the whole
        // test, and later locales are not checked.
        ASSERT_TRUE(config->Md5Hashes.Find(locale.code));
        EXPECT_EQ(*config->Md5Hashes.Find(locale.code), L::DataUtility::Md5(file));
        std::set<std::string> keys;
        for (const std::string& line : FileLines(locale.code)) {
            const auto parsed = L::LanguageFile::ParseLine(line);
            EXPECT_EQ(parsed.Kind, L::LanguageFile::LineKind::Entry) << line;
            keys.emplace(parsed.Key);
        }
        // Compares in both directions, so a missing key fails and so does an extra one. Being
        // sets, they do not show a key that occurs twice.
        EXPECT_EQ(keys, englishKeys);
    }
}

// The flag applies to each text of the language, so a single Arabic or Hebrew text without any
// right-to-left character fails its case.
struct ShippedCase {
    std::string code;
    bool rightToLeft;
};

class ShippedScriptTest : public ShippedLanguagesTest, public ::testing::WithParamInterface<ShippedCase> {};

TEST_P(ShippedScriptTest, TextsReachTheShaperAsWritten) {
    StartModule();
    ASSERT_TRUE(Globrin::ChangeLanguageByCode(GetParam().code));
    ASSERT_EQ(Service()->ActiveLanguage(), GetParam().code);
    for (const std::string& line : FileLines(GetParam().code)) {
        const auto parsed = L::LanguageFile::ParseLine(line);
        const std::string text = Text(std::string(parsed.Key));
        EXPECT_EQ(text, parsed.Value);
        EXPECT_EQ(Engine::Bidi::HasRightToLeft(text), GetParam().rightToLeft) << parsed.Key;
        // Both sides go through the same conversion, because the display order of a right-to-left
        // text may differ from the stored order.
        EXPECT_EQ(Engine::Bidi::ToDisplay(text), Engine::Bidi::ToDisplay(std::string(parsed.Value)));
        if (!GetParam().rightToLeft) {
            EXPECT_EQ(Engine::Bidi::ToDisplay(text), text) << parsed.Key;
        }
    }
}

// The language code becomes the test name suffix, so codes must be unique and, as GoogleTest
// requires, made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, ShippedScriptTest,
                         ::testing::Values(ShippedCase{"ar", true}, ShippedCase{"he", true}, ShippedCase{"th", false}),
                         [](const ::testing::TestParamInfo<ShippedCase>& info) { return info.param.code; });

}  // namespace
}  // namespace LocalizationTesting
