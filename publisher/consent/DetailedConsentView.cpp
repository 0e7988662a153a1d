/*
 * Runs a consent popup from setup to dismissal. Initialize fills the product name into the
 * thank-you line and hooks the confirm button; a click there records Yes and starts the close
 * animation, whose message comes back through ReceiveMessage to OnClose. Without an animator the
 * click goes to OnClose directly. Clicks on the consent text become a link id, which picks one of
 * two link actions held once for all views.
 */
#include "publisher/consent/DetailedConsentView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/consent/TextLinkLookup.h"
#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::DataUsageConsent {
namespace {

// The reset hook is added once, on the first call. After a reset both actions are empty, so a link
// click only logs a warning until SetLinkActions is called again.
DetailedConsentView::LinkActions& Actions() {
    static DetailedConsentView::LinkActions actions;
    static const bool registered = (Tinkwell::ResetRegistry::Add([] { actions = {}; }), true);
    (void)registered;
    return actions;
}

void Run(const std::function<void()>& action, const char* what) {
    if (action) action();
    else DataUsageConsentManager::Instance().Logger().Warn(std::string("Nothing is set to open the ") + what);
}

}  // namespace

void DetailedConsentView::SetLinkActions(LinkActions actions) { Actions() = std::move(actions); }

// The subscription token is left out on purpose: it stands for the source's listener, and with a
// copied token the copy's Initialize would remove that listener instead of just adding its own.
DetailedConsentView::DetailedConsentView(const DetailedConsentView& other)
    : ConsentPromptViewBase(other),
      popupAnimator(other.popupAnimator),
      thanksForDownloadingText(other.thanksForDownloadingText),
      consentText(other.consentText),
      okButton(other.okButton) {}

void DetailedConsentView::Initialize() {
    if (Engine::Text* thanks = thanksForDownloadingText.Get())
        // A localized line with a broken format keeps its text rather than stopping the popup.
        thanks->text = Engine::FormatLenient(thanks->text, Engine::Application::productName);
    if (Engine::Button* button = okButton.Get()) {
        // Dropping the earlier listener first keeps a repeated Initialize from making one click
        // run OnOkClick twice.
        if (_okSubscription) button->onClick.Remove(_okSubscription);
        Engine::Ref<DetailedConsentView> self(this);
        _okSubscription = button->onClick.AddListener([self] {
            if (DetailedConsentView* view = self.Get()) view->OnOkClick();
        });
    }
}

// The answer is stored before closing begins, so it is already recorded when the dismissal is
// announced.
void DetailedConsentView::OnOkClick() {
    DataUsageConsentManager::SetUserConsent(UserResponse::Yes);
    if (Engine::Animator* animator = popupAnimator.Get()) animator->SetBool(kCloseParameter, true);
    else OnClose();  // no animation to wait for
}

void DetailedConsentView::OnClose() { NotifyPromptDismissed(); }

bool DetailedConsentView::ReceiveMessage(std::string_view method) {
    if (method != kCloseMessage) return false;
    OnClose();
    return true;
}

// Ids are matched exactly, so a link with the id "Privacy" does nothing.
void DetailedConsentView::OnPointerClick(Engine::PointerEventData& eventData) {
    Engine::Text* text = consentText.Get();
    if (!text) return;
    std::optional<std::string> link = TextLinkLookup::LinkAt(*text, eventData.position);
    if (!link) return;
    if (*link == "privacy") OpenPrivacyPolicy();
    else if (*link == "terms") OpenTermsAndConditions();
}

void DetailedConsentView::OpenPrivacyPolicy() { Run(Actions().DisplayPrivacyPolicy, "privacy policy"); }
void DetailedConsentView::OpenTermsAndConditions() { Run(Actions().DisplayTermsAndConditions, "terms and conditions"); }

// Clearing the token keeps a later Initialize from removing a listener that is already gone; until
// then the button no longer reaches this view.
void DetailedConsentView::OnDisable() {
    if (Engine::Button* button = okButton.Get(); button && _okSubscription) button->onClick.Remove(_okSubscription);
    _okSubscription = {};
}

// Checking goes on after a missing reference, so one call lists them all. The thank-you line only
// rates a warning, the other three an error.
std::vector<std::string> DetailedConsentView::OnValidate() {
    std::vector<std::string> problems;
    if (!thanksForDownloadingText) {
        problems.emplace_back("thanksForDownloadingText is null, is there a missing reference?");
        Engine::Log::Warning(problems.back());
    }
    auto error = [&](const char* message) {
        problems.emplace_back(message);
        Engine::Log::Error(problems.back());
    };
    if (!consentText) error("consentText cannot be null.");
    if (!okButton) error("okButton; 'Confirm Button' cannot be null.");
    if (!popupAnimator) error("popupAnimator component is missing.");
    return problems;
}

}  // namespace OrvendellGames::DataUsageConsent
