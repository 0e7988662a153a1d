/*
 * Checks when a packaged language file is copied into the working folder and what a load shows
 * when that copy fails. The configuration holds a digest for each language and the preferences
 * hold the one recorded at the last copy; a difference, a missing digest or a missing working copy
 * leads to a new copy. Most tests start on English, change the packaged file behind the module's
 * back, then load English again and see from the text which file was read.
 */
#include <string>

#include "tests/publisher/localization/LocalizationFixture.h"

namespace LocalizationTesting {
namespace {

using L::Globrin;

class ImportTest : public LocalizationTest {
protected:
    // Started on English, then the packaged English file changed; a later load of English shows
    // which file it read.
    void StartThenChangePackagedEnglish() {
        StartModule();
        ASSERT_EQ(Text("HELLO"), "Hello");
        // The configured digest stays as it was, so this change goes unnoticed unless a test gives
        // the import another reason to copy.
        Write(Packaged("en"), "HELLO = Hello again\n");
    }
    static void ReloadEnglish() {
        // The way through Turkish is needed because a switch to the current language does nothing.
        ASSERT_TRUE(Globrin::ChangeLanguageByCode("tr"));
        ASSERT_TRUE(Globrin::ChangeLanguageByCode("en"));
    }
    static void SetDigest(const std::string& code, const std::string& digest) {
        // Changes the expected digest in the configuration; the recorded one in the preferences
        // stays until a copy succeeds.
        Globrin::Config()->Md5Hashes[code] = digest;
    }
};

TEST_F(ImportTest, SameDigestReadsTheWorkingCopyOnly) {
    StartThenChangePackagedEnglish();
    ReloadEnglish();
    EXPECT_EQ(Text("HELLO"), "Hello");
}

TEST_F(ImportTest, ChangedDigestCopiesAgainAndRecordsIt) {
    StartThenChangePackagedEnglish();
    SetDigest("en", "digest-en-2");
    ReloadEnglish();
    EXPECT_EQ(Text("HELLO"), "Hello again");
    EXPECT_EQ(Stored("en"), "digest-en-2");
}

TEST_F(ImportTest, DeletedWorkingCopyIsCopiedAgain) {
    StartThenChangePackagedEnglish();
    // The digests still match here, so the missing file alone is the reason for the copy.
    std::filesystem::remove(Working("en"));
    ReloadEnglish();
    EXPECT_EQ(Text("HELLO"), "Hello again");
}

TEST_F(ImportTest, MissingDigestCopiesAtEveryLoadAndRecordsNothing) {
    // Removed before the start, so that even the first copy records nothing.
    Globrin::Config()->Md5Hashes.Remove("en");
    StartThenChangePackagedEnglish();
    ReloadEnglish();
    EXPECT_EQ(Text("HELLO"), "Hello again");
    EXPECT_EQ(Stored("en"), "<absent>");
}

// A copy that fails keeps the old working copy and the old digest, so the next load tries again.
struct FailureCase {
    std::string name;
    // A plain function pointer, so the lambdas in the cases cannot capture anything.
    void (*Break)(const std::filesystem::path& packaged);
};

class FailedImportTest : public ImportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedImportTest, KeepsOldCopyAndDigest) {
    StartThenChangePackagedEnglish();
    GetParam().Break(Packaged("en"));
    // The new digest forces the copy attempt; without it the load would read the working copy and
    // never touch the broken file.
    SetDigest("en", "digest-en-2");
    ReloadEnglish();
    EXPECT_EQ(Text("HELLO"), "Hello");
    // Recording digest-en-2 here would make the old text look up to date, and the copy would not
    // be tried again.
    EXPECT_EQ(Stored("en"), "digest-en-1");
    EXPECT_FALSE(Service()->ActiveLanguage().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedImportTest,
    ::testing::Values(FailureCase{"PackagedFileMissing", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
                      FailureCase{"PackagedPathIsAFolder",
                                  [](const std::filesystem::path& p) {
                                      // The file has to go first, since a folder cannot be created
                                      // under a name that is taken.
                                      std::filesystem::remove(p);
                                      std::filesystem::create_directories(p);
                                  }},
                      FailureCase{"PackagedFileOverTheCap",
                                  [](const std::filesystem::path& p) {
                                      // Sparse: nothing of it is written to the disk.
                                      std::filesystem::resize_file(p, L::LanguageFile::MaxFileBytes() + 1);
                                  }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A language whose texts cannot be had leaves them empty; the start still ends.
struct UnreadableCase {
    std::string name;
    std::string code;
    void (*Prepare)(const std::filesystem::path& workingCopy);
};

class UnreadableLanguageTest : public ImportTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableLanguageTest, LeavesTextsEmptyAndTheStartGoesOn) {
    const UnreadableCase& c = GetParam();
    Engine::SystemInfo::systemLanguage = c.code;
    // Must come before the start, which makes the first load.
    c.Prepare(Working(c.code));
    StartModule();
    EXPECT_TRUE(Globrin::Instance()->IsReady());
    EXPECT_EQ(Globrin::ActiveLanguageCode(), c.code);
    EXPECT_EQ(Text("HELLO"), "<none>");
    // No digest may be recorded for a copy that did not happen.
    EXPECT_EQ(Stored(c.code), "<absent>");
    EXPECT_TRUE(LoggedError("Cannot open the language file of " + c.code));
    // A failed load has to end the busy state as well, or the service would seem to load forever.
    EXPECT_FALSE(std::static_pointer_cast<L::DefaultLocalizeService>(Service())->IsBusy());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableLanguageTest,
    ::testing::Values(UnreadableCase{"NoPackagedFile", "fr", [](const std::filesystem::path&) {}},  // an active locale without a file
                      UnreadableCase{"WorkingCopyCannotBeWrittenOrOpened", "en",
                                     [](const std::filesystem::path& workingCopy) {
                                         // Marks the first start as done; otherwise the start
                                         // would empty the working folder and remove the obstacle.
                                         Engine::PlayerPrefs::SetInt(L::LocalizationUtility::PrefsFirstLangInitialization, 1);
                                         std::filesystem::create_directories(workingCopy);  // a folder in its place
                                     }}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST_F(ImportTest, EmptyTranslationIsWarnedAndSkipped) {
    // Written before the start, so the first copy already contains the empty entry.
    Write(Packaged("en"), "HELLO = Hello\nEMPTY = \n");
    StartModule();
    EXPECT_TRUE(LoggedWarning("Empty translation: EMPTY = "));
    // The key is left out, so the caller's fallback appears and not an empty text.
    EXPECT_EQ(Text("EMPTY"), "<none>");
    EXPECT_EQ(Text("HELLO"), "Hello");
}

}  // namespace
}  // namespace LocalizationTesting
