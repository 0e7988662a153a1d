/*
 * Gives the localization tests a fresh module setup for each test and short ways to look at its
 * results. Setup registers the module but does not start it, so a test can still change
 * preferences, files or the system language before it calls the start. Language files exist in two
 * places, the packaged originals and the working copies made by the module, and tests compare or
 * damage either one.
 */
#pragma once
// The settings store in a temporary persistent folder, the localization fixtures as content and
// a copy of their packaged language files that a test may change.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/data/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "publisher/localization/DefaultLocalizeService.h"
#include "publisher/localization/Globrin.h"
#include "publisher/localization/LocalizationRegistration.h"
#include "publisher/localization/LocalizationUtility.h"
#include "tests/publisher/framework/HollinFixture.h"

namespace LocalizationTesting {

namespace L = OrvendellGames::Localization;

class LocalizationTest : public FrameworkTesting::HollinFixture {
protected:
    void SetUp() override {
        HollinFixture::SetUp();
        L::RegisterLocalization();
        Engine::Resources::SetRoot(TestSupport::SourcePath("tests/publisher/localization/fixtures/"));
        streaming = folder / "streaming";
        // Copied for each test, so a changed or deleted language file does not touch the fixtures
        // in the source tree.
        std::filesystem::copy(TestSupport::SourcePath("tests/publisher/localization/fixtures/StreamingAssets"),
                              streaming, std::filesystem::copy_options::recursive);
        Engine::Application::streamingAssetsPath = streaming.string();
        // With no system language a start falls to the default unless the test sets one.
        Engine::SystemInfo::systemLanguage.clear();
    }
    void TearDown() override {
        Engine::Application::streamingAssetsPath.clear();
        Engine::SystemInfo::Reset();
        HollinFixture::TearDown();
    }

    // What the load hook does: a DefaultLocalizeService registered, which starts the module.
    void StartModule() { L::Globrin::Inject(); }
    static std::shared_ptr<L::ILocalizeService> Service() { return L::Globrin::MainService(); }
    static std::string Text(const std::string& key) {
        auto service = Service();
        // The two markers keep a key without text apart from a module that has no service.
        return service ? service->Get(key, "<none>") : "<no service>";
    }
    std::filesystem::path Packaged(const std::string& code) const { return streaming / "Languages" / (code + ".txt"); }
    std::filesystem::path Working(const std::string& code) const { return folder / "Languages" / (code + ".txt"); }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        // Binary mode keeps line ends and length as given, and the temporary stream closes the
        // file before the next statement runs.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Stored(const std::string& code) {
        // The marker tells a digest that was never recorded from an empty one.
        return Engine::PlayerPrefs::GetString(L::LocalizationUtility::ImportedKey(code), "<absent>");
    }
    static bool LoggedWarning(const std::string& text) { return Engine::Log::Contains(text, Engine::LogType::Warning); }
    static bool LoggedError(const std::string& text) { return Engine::Log::Contains(text, Engine::LogType::Error); }

    std::filesystem::path streaming;
};

}  // namespace LocalizationTesting
