#pragma once
// The localization module: chooses the app's language at start, keeps every helper on it and
// announces each switch. It starts itself before the first scene (RegisterHooks); the splash
// waits on WhenReady. Everything but the main service is class-level. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Font.h"
#include "publisher/framework/AsyncSingletonBehaviour.h"
#include "publisher/framework/Logger.h"
#include "publisher/localization/BaseLocalizeHelper.h"
#include "publisher/localization/ILocalizeService.h"
#include "publisher/localization/LanguageConfig.h"

namespace OrvendellGames::Localization {

class Globrin : public Tinkwell::AsyncSingletonBehaviour<Globrin> {
    PQ_COMPONENT(Globrin)
public:
    using Tinkwell::AsyncSingletonBehaviour<Globrin>::Initialize;

    // Raised once after every switch, after all helpers have switched, with the new code.
    static Engine::Event<std::string>& OnLanguageChange();
    // Every helper ever made, in creation order.
    static std::vector<std::shared_ptr<BaseLocalizeHelper>>& ActiveHelpers();
    // Empty until the first switch.
    static const std::string& ActiveLanguageCode();
    // Loaded on first use and again while missing; null when the app ships none.
    static std::shared_ptr<LanguageConfig> Config();
    // The active language's own font, else the default font; null without a locale for it.
    static std::shared_ptr<Engine::Font> SpecialFont();
    static std::vector<Locale> ActiveLocales();
    // The registered service, or null.
    static std::shared_ptr<ILocalizeService> MainService();

    // False (logged) when no configured locale has the code; otherwise switches and answers true.
    static bool ChangeLanguageByCode(const std::string& code);
    // Registers the main service once and starts the module.
    static void SetService(const std::string& name, std::shared_ptr<ILocalizeService> service);
    // The start language: the stored one, else the system language, else the default (only
    // codes a configured locale has), then ChangeLanguageByCode.
    static void InitializeDefault();
    // Raises OnLanguageChange with ActiveLanguageCode.
    static void InvokeLanguageChange();

    // The load-time hook: registers a DefaultLocalizeService, which starts the module.
    static void Inject();
    static void RegisterHooks();
    static Utilities::Logger& Logger();
    static void ResetForTests();

protected:
    void Initialize(SetResult setResult) override;

private:
    static void Switch(const std::string& code);

    std::shared_ptr<ILocalizeService> _mainService;
};

}  // namespace OrvendellGames::Localization
