#pragma once
// The privacy policy and the terms and conditions, shown on request: in the game's popup with
// markdown texts fetched at start (the shipped ones when a fetch fails or is slow), or as web
// pages in the browser. Its start ends Initialized once both fetches are done, or
// FailedToInitialize with Timeout when they take longer than fetchRequestTimeout; an answer that
// arrives after that is not used. Main thread.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "platform/net/WebRequest.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"
#include "publisher/privacypolicy/PrivacyPolicyConfig.h"
#include "publisher/privacypolicy/PrivacyPolicyDebugger.h"
#include "publisher/privacypolicy/PrivacyPolicyView.h"

namespace OrvendellGames::PrivacyPolicyPopup {

class PrivacyPolicy : public Tinkwell::Module<PrivacyPolicy, PrivacyPolicyConfig, PrivacyPolicyDebugger> {
public:
    static constexpr std::string_view kTypeName = "PrivacyPolicy";
    static constexpr std::string_view kTimeoutContext = "PrivacyPolicy";
    static constexpr std::string_view kPrivacyPolicyTitle = "Privacy Policy";
    static constexpr std::string_view kTermsAndConditionsTitle = "Terms & Conditions";

    using Module::Initialize;
    PrivacyPolicy();
    OrvendellGames::Utilities::ILog& Logger() override { return *_logger; }

    static void DisplayPrivacyPolicy();
    static void DisplayTermsAndConditions();
    // Closes the popup opened last, when it is still there.
    static void CloseActivePopup();
    // The popup opened last; null once it is gone.
    static Engine::Ref<PrivacyPolicyView> ActiveView() { return Instance()._activeView; }

    // The configuration's current texts and page addresses; empty without a configuration.
    static std::string PrivacyPolicyText();
    static std::string TermsAndConditionsText();
    static std::string PrivacyPolicyURL();
    static std::string TermsAndConditionsURL();

    // A started GET of the address, or null for an empty or blank one.
    static std::shared_ptr<Platform::Net::WebRequest> FetchRequestFromUrl(const std::string& url);

protected:
    void Initialize(SetResult setResult) override;

private:
    struct Page {
        std::string_view Title;
        std::string PrivacyPolicyConfig::*Text;
        HtmlUrl PrivacyPolicyConfig::*Url;
    };
    static const Page kPrivacyPolicy;
    static const Page kTermsAndConditions;
    struct Fetch {
        std::string_view Name;  // as the log lines name the text
        MarkdownUrl PrivacyPolicyConfig::*Url;
        std::string PrivacyPolicyConfig::*Text;
    };
    static const Fetch kPrivacyPolicyFetch;
    static const Fetch kTermsAndConditionsFetch;

    static void Display(const Page& page);
    void Open(const PrivacyPolicyConfig& config, const Page& page);
    static Engine::Routine FetchTexts(std::weak_ptr<PrivacyPolicy> weak, std::shared_ptr<PrivacyPolicyConfig> config);
    void Apply(const Fetch& fetch, PrivacyPolicyConfig& config, const Platform::Net::WebRequest* request);
    void ListenForTimeout();
    void StopListeningForTimeout();
    void OnTimeout();
    void Report(Tinkwell::InitializationResult result);

    std::shared_ptr<OrvendellGames::Utilities::Logger> _logger;
    Engine::RoutineHandle _initRoutine;
    SetResult _initResult;
    Engine::Ref<PrivacyPolicyView> _activeView;
};

}  // namespace OrvendellGames::PrivacyPolicyPopup
