/*
 * Serves texts from a map filled from a language file in the persistent folder. LoadData decides
 * whether the packaged file must first be copied there, then parses the working copy. The choice
 * rests on a digest kept in the preferences, which ImportLanguage updates. LoadData clears the
 * busy flag before each return.
 */
#include "publisher/localization/DefaultLocalizeService.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "publisher/localization/Globrin.h"
#include "publisher/localization/LanguageConfig.h"
#include "publisher/localization/LocalizationUtility.h"

namespace OrvendellGames::Localization {

std::string DefaultLocalizeService::Get(const std::string& key, const std::string& fallback) {
    auto it = _translations.find(key);
    return it == _translations.end() ? fallback : it->second;
}

bool DefaultLocalizeService::TryGet(const std::string& key, std::string& value) {
    auto it = _translations.find(key);
    if (it == _translations.end()) {
        value.clear();
        return false;
    }
    value = it->second;
    return true;
}

void DefaultLocalizeService::InvokeLanguageChangeWhenReady() { Globrin::InvokeLanguageChange(); }

void DefaultLocalizeService::LoadData(const std::string& code) {
    const auto config = Globrin::Config();
    const std::string* expected = config ? config->Md5Hashes.Find(code) : nullptr;
    const std::string folder = LocalizationUtility::PersistentLanguagesFolder();
    const std::string working = LocalizationUtility::LanguageFile(folder, code);
    // Emptied before the steps that can fail, so after a failed load look-ups give the caller's
    // fallback instead of the previous language's texts.
    _translations = {};
    if (folder.empty()) {
        Globrin::Logger().Error("No persistent data folder: the texts of " + code + " stay empty.");
        SetBusy(false);
        return;
    }
    // The digest that was configured at the last completed import; once the configuration names
    // another, the file is copied again.
    const std::string stored = Engine::PlayerPrefs::GetString(LocalizationUtility::ImportedKey(code));
    // A language without a configured digest is copied at every load.
    if (!expected || stored.empty() || stored != *expected || !Engine::Files::Exists(working))
        ImportLanguage(code, expected);
    if (auto made = Engine::Files::CreateDirectories(folder); !made) Engine::Log::Error(made.Error);

    // After a failed import, a working file left from an earlier one is still read here.
    auto text = LanguageFile::ReadTextBounded(working);
    if (!text) {
        Globrin::Logger().Error("Cannot open the language file of " + code + ": " + text.Error);
        SetBusy(false);
        return;
    }
    // Assumes about 32 bytes per text: a file of 64,000 bytes reserves room for 2,000.
    _translations.reserve(text.Value.size() / 32);
    LanguageFile::Parse(text.Value, _translations, [](std::string_view line) {
        Globrin::Logger().Warn("Empty translation: " + std::string(line));
    });
    SetBusy(false);
}

// Copies the packaged file over the working one; failures are logged and not reported to LoadData.
void DefaultLocalizeService::ImportLanguage(const std::string& code, const std::string* expectedDigest) {
    const std::string folder = LocalizationUtility::PersistentLanguagesFolder();
    if (auto made = Engine::Files::CreateDirectories(folder); !made) {
        Engine::Log::Error(made.Error);
        return;
    }
    const std::string packaged = LocalizationUtility::LanguageFile(LocalizationUtility::LocalLanguagesFolder(), code);
    if (packaged.empty()) {
        Engine::Log::Error("No streaming assets folder: cannot import the language file of " + code);
        return;
    }
    auto bytes = LanguageFile::ReadBytesBounded(packaged);
    if (!bytes) {
        Engine::Log::Error(bytes.Error);
        return;
    }
    if (auto written = Engine::Files::WriteAllBytes(LocalizationUtility::LanguageFile(folder, code), bytes.Value);
        !written) {
        Engine::Log::Error(written.Error);
        return;
    }
    // Stored last, so a failed copy does not record the new digest and the mismatch leads to
    // another import at the next load.
    if (expectedDigest) Engine::PlayerPrefs::SetString(LocalizationUtility::ImportedKey(code), *expectedDigest);
}

}  // namespace OrvendellGames::Localization
