/*
 * Static calls forward to one shared state block holding the active code, helpers, config, logger
 * and event, while the main service sits on the component instance. Inject hands a service to
 * SetService, which stores it and starts initialization; that picks a start code and passes it
 * through ChangeLanguageByCode to Switch. Switch records the code, changes the helpers in order,
 * then leaves the announcement to the service, or makes it directly when there is none. The
 * service has to be stored before initialization runs, because initialization without one reports
 * failure.
 */
#include "publisher/localization/Globrin.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/LoadHooks.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/OVUtility.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/localization/DefaultLocalizeService.h"
#include "publisher/localization/LocalizationUtility.h"

namespace OrvendellGames::Localization {

namespace {

struct Statics {
    Engine::Event<std::string> OnLanguageChange;
    std::vector<std::shared_ptr<BaseLocalizeHelper>> ActiveHelpers;
    std::string ActiveLanguageCode;
    std::shared_ptr<LanguageConfig> Config;
    std::shared_ptr<Utilities::Logger> Logger;
};

// The block is built on the first call, so no static in another source file can find it unbuilt.
// The second static exists for its side effect: its initializer adds the test reset exactly once,
// and the comma expression only gives it a value to hold.
Statics& ModuleStatics() {
    static Statics statics;
    static const bool registered = (Tinkwell::ResetRegistry::Add([] { Globrin::ResetForTests(); }), true);
    (void)registered;
    return statics;
}

// Without a config this falls back to the default member value of a fresh LanguageConfig, "en".
std::string DefaultCode(const LanguageConfig* config) {
    return config ? config->DefaultLanguageCode : LanguageConfig{}.DefaultLanguageCode;
}

}  // namespace

Engine::Event<std::string>& Globrin::OnLanguageChange() { return ModuleStatics().OnLanguageChange; }
std::vector<std::shared_ptr<BaseLocalizeHelper>>& Globrin::ActiveHelpers() { return ModuleStatics().ActiveHelpers; }
const std::string& Globrin::ActiveLanguageCode() { return ModuleStatics().ActiveLanguageCode; }

// Callers keep the returned pointer in a local, which holds the config, and with it the Locale
// pointers from GetLocale, alive while they work.
std::shared_ptr<LanguageConfig> Globrin::Config() {
    Statics& s = ModuleStatics();
    if (!s.Config) s.Config = Tinkwell::Utilities::OVUtility::LoadConfig<LanguageConfig>();
    return s.Config;
}

Utilities::Logger& Globrin::Logger() {
    Statics& s = ModuleStatics();
    if (!s.Logger) s.Logger = Utilities::LogManager::GetLogger(std::string(kTypeName));
    return *s.Logger;
}

std::shared_ptr<Engine::Font> Globrin::SpecialFont() {
    const auto config = Config();
    if (!config) return nullptr;
    // The font table is keyed by English name, so the code is first turned into its locale: "tr"
    // finds the locale named "Turkish", and that name is looked up in SpecialFonts.
    const Locale* locale = config->GetLocale(ActiveLanguageCode());
    if (!locale) return nullptr;
    if (const auto* font = config->SpecialFonts.Find(locale->name)) return *font;
    return config->DefaultFont;
}

std::vector<Locale> Globrin::ActiveLocales() {
    const auto config = Config();
    return config ? config->ActiveLocales() : std::vector<Locale>{};
}

std::shared_ptr<ILocalizeService> Globrin::MainService() {
    Globrin* self = Existing().Get();
    return self ? self->_mainService : nullptr;
}

void Globrin::SetService(const std::string& name, std::shared_ptr<ILocalizeService> service) {
    Globrin* self = Instance().Get();
    if (!self) {
        Logger().Error("Cannot register " + name + ", there is no Globrin to hold it.");
        return;
    }
    // The first service wins; a later one is logged and dropped without starting anything.
    if (self->_mainService) {
        Logger().Error("Cannot register " + name + ", localization service has already been initialized.");
        return;
    }
    self->_mainService = std::move(service);
    Logger().Debug(name + " is registered as sole service Globrin");
    self->Initialize();
}

void Globrin::Initialize(SetResult setResult) {
    // Once the module is ready, another start neither chooses a language again nor calls
    // setResult.
    if (IsReady()) return;
    const auto config = Config();
    if (!config) Logger().Error("LanguageConfig does not exist.");
    if (!config || !_mainService) {
        setResult(Tinkwell::InitializationResult::FailedToInitialize);
        return;
    }
    // While the flag is unset, the working folder is emptied and made anew. This has to come
    // before InitializeDefault, whose switch can already read and write language files there.
    // Folder errors are logged and do not stop the start.
    if (!Engine::PlayerPrefs::HasKey(LocalizationUtility::PrefsFirstLangInitialization)) {
        const std::string folder = LocalizationUtility::PersistentLanguagesFolder();
        if (!folder.empty()) {
            if (auto removed = Engine::Files::DeleteDirectory(folder); !removed) Logger().Error(removed.Error);
            if (auto made = Engine::Files::CreateDirectories(folder); !made) Logger().Error(made.Error);
        }
        Engine::PlayerPrefs::SetInt(LocalizationUtility::PrefsFirstLangInitialization, 1);
    }
    // The splash waits for this report, so nothing may keep it from being made.
    try {
        InitializeDefault();
    } catch (const std::exception& e) {
        Logger().Error(std::string("Choosing the start language failed: ") + e.what());
        setResult(Tinkwell::InitializationResult::FailedToInitialize);
        return;
    }
    setResult(Tinkwell::InitializationResult::Initialized);
}

void Globrin::InitializeDefault() {
    const auto config = Config();
    // Empty codes are refused, since an empty code below means that nothing has been chosen yet.
    // With locales "en" and "tr", a stored "de" and the system language "tr", the stored code is
    // dropped and "tr" is taken.
    auto known = [&](const std::string& code) { return config && !code.empty() && config->GetLocale(code); };
    std::string code;
    // A stored code that no locale has any more falls through like an unknown system language.
    if (Engine::PlayerPrefs::HasKey(LocalizationUtility::PrefActiveLanguage))
        if (std::string stored = Engine::PlayerPrefs::GetString(LocalizationUtility::PrefActiveLanguage); known(stored))
            code = stored;
    if (code.empty() && known(Engine::SystemInfo::systemLanguage)) code = Engine::SystemInfo::systemLanguage;
    // The default is not tested here; ChangeLanguageByCode refuses it with a log entry if no
    // locale has it.
    if (code.empty()) code = DefaultCode(config.get());
    ChangeLanguageByCode(code);
}

// Any configured locale is accepted, including one that is not offered in ActiveLocaleSettings.
// The answer is also true when the code is already active, although Switch then does nothing.
bool Globrin::ChangeLanguageByCode(const std::string& code) {
    const auto config = Config();
    if (!config || !config->GetLocale(code)) {
        Logger().Error("Cannot find a " + code + " in existing locales.");
        return false;
    }
    Switch(code);
    return true;
}

void Globrin::Switch(const std::string& code) {
    Statics& s = ModuleStatics();
    if (code == s.ActiveLanguageCode) return;
    // Set before the loop, so a helper that asks for ActiveLanguageCode during its Change already
    // sees the new code.
    s.ActiveLanguageCode = code;
    // By index: a helper made during the switch joins at the end and is switched too.
    for (size_t i = 0; i < s.ActiveHelpers.size(); ++i) {
        // The copied pointer keeps the helper alive even if the list grows and moves its elements
        // during the call.
        std::shared_ptr<BaseLocalizeHelper> helper = s.ActiveHelpers[i];
        if (helper) helper->Change(s.ActiveLanguageCode);
    }
    if (auto service = MainService())
        service->InvokeLanguageChangeWhenReady();
    else
        InvokeLanguageChange();  // nobody else would announce it
}

void Globrin::InvokeLanguageChange() {
    Statics& s = ModuleStatics();
    if (s.OnLanguageChange.HasSubscribers()) s.OnLanguageChange.Raise(s.ActiveLanguageCode);
}

void Globrin::Inject() {
    SetService(std::string(DefaultLocalizeService::kServiceName), DefaultLocalizeService::Create());
}

void Globrin::RegisterHooks() {
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, "Globrin.Inject", &Inject);
}

// Members are cleared in place, so references handed out earlier by the accessors stay valid.
// Emptying the active code also lets the next switch to the same language run instead of returning
// early. The main service belongs to the instance and is not touched.
void Globrin::ResetForTests() {
    Statics& s = ModuleStatics();
    s.OnLanguageChange.Clear();
    s.ActiveHelpers.clear();
    s.ActiveLanguageCode.clear();
    s.Config.reset();
    s.Logger.reset();
}

}  // namespace OrvendellGames::Localization
