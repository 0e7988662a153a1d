/*
 * Moves a helper from one language to another. Change settles on an active code, LoadData fetches
 * its texts, and only then does SetActiveLanguage record and store the code. InitializeDefault and
 * ChangeBySystemLanguage both end in Change, so the same checks apply to them.
 */
#include "publisher/localization/BaseLocalizeHelper.h"

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "publisher/framework/ScopeExit.h"
#include "publisher/localization/Globrin.h"
#include "publisher/localization/LanguageConfig.h"
#include "publisher/localization/LocalizationUtility.h"

namespace OrvendellGames::Localization {

void BaseLocalizeHelper::Register(std::shared_ptr<BaseLocalizeHelper> helper) {
    Globrin::ActiveHelpers().push_back(std::move(helper));
}

void BaseLocalizeHelper::InitializeDefault() {
    targetLanguage = Engine::PlayerPrefs::HasKey(LocalizationUtility::PrefActiveLanguage)
                         ? Engine::PlayerPrefs::GetString(LocalizationUtility::PrefActiveLanguage)
                         : Engine::SystemInfo::systemLanguage;
    Change(targetLanguage);
}

void BaseLocalizeHelper::ChangeBySystemLanguage(const std::string& systemLanguage) {
    Change(Engine::SystemInfo::LanguageCodeFromLocaleName(systemLanguage));
}

void BaseLocalizeHelper::Change(const std::string& newLanguage) {
    // Compared before the fallback is applied: with "en" active and default, a request for an
    // inactive "xx" gets past this line and loads "en" again.
    if (newLanguage == ActiveLanguage()) return;
    const auto config = Globrin::Config();
    std::string code = newLanguage;
    if (!config || !config->IsActive(code)) {
        const std::string fallback = config ? config->DefaultLanguageCode : LanguageConfig{}.DefaultLanguageCode;
        Globrin::Logger().Warn("Selected Language " + newLanguage + " is not among active locales, resetting to default " +
                               fallback + ".");
        code = fallback;
    }
    // A switch requested while a load is running is dropped, not queued.
    if (_isBusy) return;
    _isBusy = true;
    targetLanguage = code;
    {
        // A load that throws must not leave the helper busy for good.
        Tinkwell::detail::ScopeExit clear([this] { _isBusy = false; });
        // A throw here skips SetActiveLanguage: the earlier code stays active, although
        // targetLanguage already names the new one.
        LoadData(targetLanguage);
    }
    SetActiveLanguage(targetLanguage);
}

void BaseLocalizeHelper::SetActiveLanguage(const std::string& code) {
    if (code == activeLanguage) return;
    activeLanguage = code;
    Engine::PlayerPrefs::SetString(LocalizationUtility::PrefActiveLanguage, code);
}

}  // namespace OrvendellGames::Localization
