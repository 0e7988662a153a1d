/*
 * Starts and displays two legal texts through one shared path, with small tables of member
 * pointers telling which configuration fields belong to which text. In web page mode the start
 * only fills in empty texts and reports success at once. Otherwise a routine fetches both texts
 * while a timeout listener runs beside it, and whichever ends first stops the other and reports
 * the result. Fetched texts are written into the configuration object, from which the popup and
 * the text getters take them.
 */
#include "publisher/privacypolicy/PrivacyPolicy.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/os/UrlOpener.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/RoutineManager.h"
#include "publisher/framework/TimeoutManager.h"

namespace OrvendellGames::PrivacyPolicyPopup {

namespace {
using Tinkwell::InitializationResult;
using Tinkwell::Managers::TimeoutManager;

// Together with the context name and the module's address, this identifies the listener, so
// starting and stopping must use the same key.
constexpr const char* kTimeoutKey = "OnTimeout";
constexpr const char* kOfflinePrivacyPolicyText =
    "WARNING: YOU ARE IN OFFLINE MODE AND\nNO PRIVACY POLICY TEXT FOUND IN CONFIG\nPLEASE ENTER PP TEXT";
constexpr const char* kOfflineTermsAndConditionsText =
    "WARNING: YOU ARE IN OFFLINE MODE AND\nNO TERMS AND CONDITIONS TEXT FOUND IN CONFIG\nPLEASE ENTER TC TEXT";

// True for an empty string as well, because all_of over nothing is true. The unsigned char
// parameter matters: isspace is undefined for negative values, which bytes of non-ASCII text can
// have as plain char.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

// Each entry holds pointers to members, not values, so config.*page.Text reads the field as it is
// when the page is shown. The Page entries point to web page addresses, the Fetch entries to the
// markdown addresses and the text each one fills.
const PrivacyPolicy::Page PrivacyPolicy::kPrivacyPolicy{kPrivacyPolicyTitle, &PrivacyPolicyConfig::privacyPolicyText,
                                                        &PrivacyPolicyConfig::privacyPolicyURL};
const PrivacyPolicy::Page PrivacyPolicy::kTermsAndConditions{
    kTermsAndConditionsTitle, &PrivacyPolicyConfig::termsAndConditionsText, &PrivacyPolicyConfig::termsAndConditionsURL};
const PrivacyPolicy::Fetch PrivacyPolicy::kPrivacyPolicyFetch{
    "Privacy Policy", &PrivacyPolicyConfig::privacyPolicyTextFetchURL, &PrivacyPolicyConfig::privacyPolicyText};
const PrivacyPolicy::Fetch PrivacyPolicy::kTermsAndConditionsFetch{
    "Terms and conditions", &PrivacyPolicyConfig::termsAndConditionsTextFetchURL,
    &PrivacyPolicyConfig::termsAndConditionsText};

PrivacyPolicy::PrivacyPolicy() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) {}

void PrivacyPolicy::Initialize(SetResult setResult) {
    // Stored before anything else, because every outcome, at once or later, is reported through
    // it.
    _initResult = std::move(setResult);
    auto config = Config();
    if (config->Mode == RedirectMode::OpenWebpage) {
        Logger().Info("Using Offline mode");
        if (config->privacyPolicyText.empty()) config->privacyPolicyText = kOfflinePrivacyPolicyText;
        if (config->termsAndConditionsText.empty()) config->termsAndConditionsText = kOfflineTermsAndConditionsText;
        Report(InitializationResult::Initialized);
        return;
    }
    // The context has to exist before the routine starts, since FetchTexts begins by listening on
    // it.
    if (auto manager = TimeoutManager::Instance())
        manager->CreateContext(std::string(kTimeoutContext), config->fetchRequestTimeout);
    _initRoutine = Tinkwell::Routines::Extensions::Start(
        FetchTexts(Tinkwell::detail::LazyInstance<PrivacyPolicy>::Weak(), std::move(config)));
}

// The strong reference is taken between waits only, so a reset module is never kept alive.
Engine::Routine PrivacyPolicy::FetchTexts(std::weak_ptr<PrivacyPolicy> weak,
                                          std::shared_ptr<PrivacyPolicyConfig> config) {
    if (auto self = weak.lock())
        self->ListenForTimeout();
    else
        co_return;
    // Both requests are sent before the first wait, so they run side by side: answers after 2 and
    // 3 seconds take about 3 seconds in all, not 5. A blank address gives null, which skips the
    // wait and is left for Apply to report.
    auto privacy = FetchRequestFromUrl(config->privacyPolicyTextFetchURL.url);
    auto terms = FetchRequestFromUrl(config->termsAndConditionsTextFetchURL.url);
    if (privacy) co_await std::shared_ptr<Engine::AsyncOperation>(privacy);
    if (auto self = weak.lock())
        self->Apply(kPrivacyPolicyFetch, *config, privacy.get());
    else
        co_return;
    if (terms) co_await std::shared_ptr<Engine::AsyncOperation>(terms);
    auto self = weak.lock();
    if (!self) co_return;
    self->Apply(kTermsAndConditionsFetch, *config, terms.get());
    // Listening ends before success is reported, so a timeout cannot follow with a second, failed
    // result.
    self->StopListeningForTimeout();
    self->Report(InitializationResult::Initialized);
}

// Settles one text. A successful answer replaces it, and a failed one logs an error and leaves it
// as it was. A null request means the address was blank: an error if there is no text to fall back
// on, only a warning if there is. None of these cases fails the start.
void PrivacyPolicy::Apply(const Fetch& fetch, PrivacyPolicyConfig& config, const Platform::Net::WebRequest* request) {
    const std::string name(fetch.Name);
    std::string& text = config.*fetch.Text;
    if (request) {
        if (request->Result() == Platform::Net::HttpResult::Success)
            text = request->Text();
        else
            Logger().Error(name + " couldn't be fetched");
    } else if (text.empty()) {
        Logger().Error(name + " URL is invalid");
    } else {
        Logger().Warn(name + " URL is invalid, using default text");
    }
}

std::shared_ptr<Platform::Net::WebRequest> PrivacyPolicy::FetchRequestFromUrl(const std::string& url) {
    if (IsBlank(url)) return nullptr;
    auto request = Platform::Net::WebRequest::Get(url);
    request->SendWebRequest();
    return request;
}

void PrivacyPolicy::ListenForTimeout() {
    auto manager = TimeoutManager::Instance();
    if (!manager) return;
    // The callback holds a weak reference, so a registered listener does not keep the module alive
    // and does nothing once it is gone.
    auto weak = Tinkwell::detail::LazyInstance<PrivacyPolicy>::Weak();
    manager->StartListeningForTimeout(std::string(kTimeoutContext), this, kTimeoutKey, [weak] {
        if (auto self = weak.lock()) self->OnTimeout();
    });
}

void PrivacyPolicy::StopListeningForTimeout() {
    if (auto manager = TimeoutManager::Existing())
        manager->StopListeningForTimeout(std::string(kTimeoutContext), this, kTimeoutKey);
}

// The routine is stopped first so that it cannot go on to report Initialized, and the reason is
// set before the report so that it is in place when the result arrives. A privacy policy applied
// before the timeout stays in the configuration.
void PrivacyPolicy::OnTimeout() {
    Tinkwell::Routines::Extensions::Stop(_initRoutine);
    StopListeningForTimeout();
    SetFailureReason(Tinkwell::FailureReason::Timeout);
    Report(InitializationResult::FailedToInitialize);
}

void PrivacyPolicy::Report(InitializationResult result) {
    // Calls a local copy, so the callback survives even if the call replaces _initResult. An empty
    // callback is skipped.
    if (SetResult report = _initResult) report(result);
}

void PrivacyPolicy::DisplayPrivacyPolicy() { Display(kPrivacyPolicy); }
void PrivacyPolicy::DisplayTermsAndConditions() { Display(kTermsAndConditions); }

void PrivacyPolicy::Display(const Page& page) {
    PrivacyPolicy& self = Instance();
    auto config = Config();
    if (!config) {
        self.Logger().Error("No PrivacyPolicyConfig found; cannot display the " + std::string(page.Title));
        return;
    }
    if (config->Mode == RedirectMode::OpenWebpage) {
        // The member pointer yields an HtmlUrl, which converts to its address text.
        Platform::Os::UrlOpener::Open((*config).*page.Url);
        return;
    }
    self.Open(*config, page);
}

void PrivacyPolicy::Open(const PrivacyPolicyConfig& config, const Page& page) {
    // Only a width greater than the height counts as wide; a square screen of 1000 by 1000 gets
    // the portrait template.
    const bool wide = Engine::Screen::height < Engine::Screen::width;
    const std::string which = wide ? "wideScreenTemplate" : "portraitTemplate";
    const auto& prefab = wide ? config.wideScreenTemplate : config.portraitTemplate;
    if (!prefab || !prefab->Root()) {
        Logger().Error("The " + which + " of PrivacyPolicyConfig is missing; the popup does not open");
        return;
    }
    Engine::GameObject* popup = prefab->Instantiate();
    PrivacyPolicyView* view = popup ? popup->GetComponentInChildren<PrivacyPolicyView>() : nullptr;
    if (!view) {
        Logger().Error("The " + which + " of PrivacyPolicyConfig holds no PrivacyPolicyView; the popup does not open");
        // Without a view the popup could show no text, so the instance just created is removed
        // again.
        if (popup) Engine::Destroy(popup);
        return;
    }
    // Replaces the reference to an earlier popup without closing it; CloseActivePopup then acts on
    // the new one only.
    _activeView = view;
    view->Title(std::string(page.Title));
    view->Text(config.*page.Text);
}

void PrivacyPolicy::CloseActivePopup() {
    if (PrivacyPolicyView* view = Instance()._activeView.Get()) view->Close();
}

// Returns a copy, so a text taken before the fetch has finished does not change when Apply writes
// the new one.
std::string PrivacyPolicy::PrivacyPolicyText() {
    auto config = Config();
    return config ? config->privacyPolicyText : std::string();
}
std::string PrivacyPolicy::TermsAndConditionsText() {
    auto config = Config();
    return config ? config->termsAndConditionsText : std::string();
}
std::string PrivacyPolicy::PrivacyPolicyURL() {
    auto config = Config();
    return config ? config->privacyPolicyURL.url : std::string();
}
std::string PrivacyPolicy::TermsAndConditionsURL() {
    auto config = Config();
    return config ? config->termsAndConditionsURL.url : std::string();
}

// Both buttons go through Display, so they follow the configured mode and open either the popup or
// the browser.
void PrivacyPolicyDebugger::InitializeOptionalParameters() {
    AddOptionalButton("DisplayPrivacyPolicy", [] { PrivacyPolicy::DisplayPrivacyPolicy(); });
    AddOptionalButton("DisplayTermsAndConditions", [] { PrivacyPolicy::DisplayTermsAndConditions(); });
}

}  // namespace OrvendellGames::PrivacyPolicyPopup
