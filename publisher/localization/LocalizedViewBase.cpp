/*
 * Ties a view to the module's language event for as long as it is enabled. Enabling subscribes and
 * applies the active language at once, disabling unsubscribes, and both routes to a new language
 * meet in CheckLanguage.
 */
#include "publisher/localization/LocalizedViewBase.h"

#include "publisher/framework/Extensions.h"
#include "publisher/localization/Globrin.h"

namespace OrvendellGames::Localization {

namespace {
constexpr const char* kCheckKey = "LocalizedViewBase.CheckLanguage";
}

void LocalizedViewBase::OnEnable() {
    if (!isInitialized) {
        isInitialized = true;
        Initialize();
    }
    Engine::Ref<LocalizedViewBase> self(this);
    Globrin::OnLanguageChange().Add(static_cast<const Engine::Object*>(this), kCheckKey, [self](std::string code) {
        if (LocalizedViewBase* view = self.Get()) view->CheckLanguage(code);
    });
    if (localizer)
        CheckLanguage(localizer->ActiveLanguage());
    else
        Utilities::Extensions::Error(this, "localizer is null.");
}

void LocalizedViewBase::OnDisable() {
    // Cast through Engine::Object as in OnEnable, so that Add and Remove are given the same owner
    // address.
    Globrin::OnLanguageChange().Remove(static_cast<const void*>(static_cast<const Engine::Object*>(this)), kCheckKey);
}

void LocalizedViewBase::CheckLanguage(const std::string& code) {
    activeLanguage = code;
    OnLanguageChange();
    if (auto font = Globrin::SpecialFont()) OnFontChange(std::move(font));
}

}  // namespace OrvendellGames::Localization
