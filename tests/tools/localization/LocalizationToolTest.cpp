/*
 * Drives the localization tool through its command-line entry point and checks the exit code, the
 * captured log and the files it leaves behind. For each test the fixture builds a temporary assets
 * tree with a language configuration, and starts the log capture that the error checks read. The
 * commands text, asset, digest and check are each run on small inputs. An exit code of 0 means no
 * fault, 1 a fault in the data or files, and 2 a command line that cannot be used.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/storage/Files.h"
#include "publisher/localization/DataUtility.h"
#include "publisher/localization/LanguageFile.h"
#include "tools/localization/LocalizationTool.h"

namespace {

namespace fs = std::filesystem;
using OrvendellGames::Localization::LanguageFile;

// A temporary assets tree with a configuration of English, Turkish and an inactive German.
class LocalizationToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Together with the process id, the counter gives each test a directory of its own, also
        // when several test processes run at once.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() / ("pq_l10n_tool_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids come round again, so a directory left by an earlier run that was cut short
        // is cleared first.
        fs::remove_all(root);
        fs::create_directories(root / "Resources" / "Config");
        config = root / "Resources" / "Config" / "LanguageConfig.json";
        // The flaws are deliberate: German is missing from ActiveLocaleSettings, and the digest of
        // en is "stale". The tests on check and digest rely on seeing them put right.
        Write(config, R"({
  "locales": [
    {"code": "en", "name": "English", "nativeName": "English"},
    {"code": "tr", "name": "Turkish", "nativeName": "Türkçe"},
    {"code": "de", "name": "German", "nativeName": "Deutsch"}
  ],
  "ActiveLocaleSettings": {"English": true, "Turkish": true},
  "Md5Hashes": {"en": "stale"},
  "DefaultLanguage": "English",
  "DefaultLanguageCode": "en"
})");
        Engine::Log::StartCapture();
    }
    // The capture and the resources root are shared by the whole process, so both are reset before
    // the tree they may refer to is deleted.
    void TearDown() override {
        Engine::Log::StopCapture();
        Engine::Resources::SetRoot({});
        fs::remove_all(root);
    }
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Read(const fs::path& path) { return Engine::Files::ReadAllText(path).Value; }
    // Takes the arguments without a program name: the first one is the command.
    static int Run(std::vector<std::string> args) { return Tools::Localization::Run(args); }

    fs::path root, config;
};

TEST_F(LocalizationToolTest, SheetBecomesLanguageFilesThatLoadBack) {
    Write(root / "sheet.tsv",
          "Key\tEnglish\tTurkish\n"
          "HELLO\tHello\tMerhaba\n"
          "SHORT\tOnly English\n"
          "QUOTED\t\"a\tb\"\n");
    EXPECT_EQ(Run({"text", "--config", config.string(), "--out", (root / "out").string(), (root / "sheet.tsv").string()}), 1);
    EXPECT_TRUE(Engine::Log::Contains("SHORT has no tr text.", Engine::LogType::Error));
    EXPECT_EQ(Read(root / "out" / "en.txt"), "HELLO = Hello\nSHORT = Only English\nQUOTED = \"a\n");
    // The quoted tab split the cell: its second half is the Turkish text.
    EXPECT_EQ(Read(root / "out" / "tr.txt"), "HELLO = Merhaba\nQUOTED = b\"\n");
    // The sheet has no German column and German is not active, so no file is made for it.
    EXPECT_FALSE(fs::exists(root / "out" / "de.txt"));
    LanguageFile::Translations loaded;
    LanguageFile::Parse(Read(root / "out" / "tr.txt"), loaded, nullptr);
    EXPECT_EQ(loaded, (LanguageFile::Translations{{"HELLO", "Merhaba"}, {"QUOTED", "b\""}}));
}

TEST_F(LocalizationToolTest, SheetBecomesDataAsset) {
    Write(root / "sheet.tsv", "Key\tEnglish\tTurkish\nHELLO\tHello\tMerhaba\n");
    ASSERT_EQ(Run({"asset", "--config", config.string(), "--out", (root / "Texts.rawdatastore.json").string(),
                   (root / "sheet.tsv").string()}),
              0);
    // The asset keeps a text under its key first and its language code second, so one key holds
    // all its translations.
    Engine::Json json = Engine::Json::parse(Read(root / "Texts.rawdatastore.json"));
    EXPECT_EQ(json["Data"]["HELLO"]["tr"], "Merhaba");
    EXPECT_EQ(json["importPaths"], (root / "sheet.tsv").string());
}

// Both rows have an empty cell, but only BYE's is in an active language and counts. The asset is
// written in spite of the fault, with the texts that are there.
TEST_F(LocalizationToolTest, DataAssetReportsATextMissingInAnActiveLanguage) {
    // German is not active: its missing text is no fault.
    Write(root / "sheet.tsv", "Key\tEnglish\tTurkish\tGerman\nHELLO\tHello\tMerhaba\t\nBYE\tBye\t\tTschüss\n");
    EXPECT_EQ(Run({"asset", "--config", config.string(), "--out", (root / "Texts.rawdatastore.json").string(),
                   (root / "sheet.tsv").string()}),
              1);
    EXPECT_TRUE(Engine::Log::Contains("BYE has no tr text.", Engine::LogType::Error));
    EXPECT_FALSE(Engine::Log::Contains("HELLO has no", Engine::LogType::Error));
    Engine::Json json = Engine::Json::parse(Read(root / "Texts.rawdatastore.json"));
    EXPECT_EQ(json["Data"]["BYE"]["en"], "Bye");
}

// There is no de.txt, so the run ends with 1, but the digests of the other two are stored all the
// same. The comparison takes in the whole object: the stale en value is replaced, and de gets no
// entry.
TEST_F(LocalizationToolTest, DigestsComeFromTheFiles) {
    fs::create_directories(root / "Languages");
    Write(root / "Languages" / "en.txt", "abc");
    Write(root / "Languages" / "tr.txt", "");
    EXPECT_EQ(Run({"digest", "--config", config.string(), "--languages", (root / "Languages").string()}), 1);
    EXPECT_TRUE(Engine::Log::Contains("No language file for de", Engine::LogType::Error));
    Engine::Json json = Engine::Json::parse(Read(config));
    EXPECT_EQ(json["Md5Hashes"], (Engine::Json{{"en", "900150983cd24fb0d6963f7d28e17f72"},
                                               {"tr", "d41d8cd98f00b204e9800998ecf8427e"}}));
    EXPECT_EQ(json["locales"].size(), 3u);  // the rest of the document stays
}

// German is listed under locales but not among the active settings; the repair adds it as false
// and leaves the others as they were.
TEST_F(LocalizationToolTest, CheckWritesTheRepairedConfiguration) {
    ASSERT_EQ(Run({"check", "--config", config.string(), "--write"}), 0);
    Engine::Json json = Engine::Json::parse(Read(config));
    EXPECT_EQ(json["ActiveLocaleSettings"], (Engine::Json{{"English", true}, {"Turkish", true}, {"German", false}}));
    EXPECT_EQ(json["validationError"], "");
}

TEST_F(LocalizationToolTest, CheckReportsAMissingDefaultLanguage) {
    Engine::Json json = Engine::Json::parse(Read(config));
    json["DefaultLanguage"] = "Klingon";
    Write(config, json.dump());
    EXPECT_EQ(Run({"check", "--config", config.string()}), 1);
    EXPECT_TRUE(Engine::Log::Contains("Default Language Does Not Exist!", Engine::LogType::Error));
    EXPECT_EQ(Engine::Json::parse(Read(config))["DefaultLanguage"], "Klingon");  // not written without --write
}

// The first four cannot be carried out as written: no command, no output or sheet, an unknown
// option, an unknown command. The last one is well formed and only names a configuration that does
// not exist, so it gives 1 and not 2.
TEST_F(LocalizationToolTest, BadCommandLinesAreRefused) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"text", "--config", config.string()}), 2);
    EXPECT_EQ(Run({"check", "--bogus"}), 2);
    EXPECT_EQ(Run({"fly", "--config", config.string()}), 2);
    EXPECT_EQ(Run({"check", "--config", (root / "none.json").string()}), 1);
}

}  // namespace
