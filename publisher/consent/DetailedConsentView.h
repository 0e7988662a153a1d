#pragma once
// The default consent popup's prompt: a thank-you line with the product name, a consent
// paragraph whose "privacy" and "terms" links open the privacy-policy pages, and one confirm
// button that records consent as Yes and plays the "close" animation. The animation's end
// calls OnClose (the animator's end-of-clip message), which tells the manager.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/media/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "publisher/consent/ConsentPromptViewBase.h"

namespace OrvendellGames::DataUsageConsent {

class DetailedConsentView : public ConsentPromptViewBase, public Engine::IPointerClickHandler {
    PQ_COMPONENT(DetailedConsentView)
public:
    static constexpr std::string_view kCloseParameter = "close";
    static constexpr std::string_view kCloseMessage = "OnClose";

    // What the links open; set by whoever provides the privacy-policy pages.
    struct LinkActions {
        std::function<void()> DisplayPrivacyPolicy;
        std::function<void()> DisplayTermsAndConditions;
    };
    static void SetLinkActions(LinkActions actions);

    DetailedConsentView() = default;
    DetailedConsentView(const DetailedConsentView& other);

    Engine::Ref<Engine::Animator> popupAnimator;
    Engine::Ref<Engine::Text> thanksForDownloadingText;
    Engine::Ref<Engine::Text> consentText;
    Engine::Ref<Engine::Button> okButton;

    void Reflect(Engine::Visitor& v) override {
        v.Field("popupAnimator", popupAnimator);
        v.Field("thanksForDownloadingText", thanksForDownloadingText);
        v.Field("consentText", consentText);
        v.Field("okButton", okButton);
    }

    void Initialize() override;
    void OnOkClick();
    void OnClose();
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // The template checks; the messages of missing references, in order.
    virtual std::vector<std::string> OnValidate();
    static void OpenPrivacyPolicy();
    static void OpenTermsAndConditions();

    void OnDisable() override;
    bool ReceiveMessage(std::string_view method) override;

private:
    Engine::EventToken _okSubscription;
};

}  // namespace OrvendellGames::DataUsageConsent
