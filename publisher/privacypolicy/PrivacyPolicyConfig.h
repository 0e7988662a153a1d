#pragma once
// The privacy-policy module's configuration asset, "Config/PrivacyPolicyConfig".
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Prefab.h"
#include "publisher/framework/ModuleConfig.h"
#include "publisher/privacypolicy/ConfiguredUrl.h"
#include "publisher/privacypolicy/RedirectMode.h"

namespace OrvendellGames::PrivacyPolicyPopup {

class PrivacyPolicyConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "PrivacyPolicyConfig";

    bool enabled = true;
    HtmlUrl privacyPolicyURL;
    HtmlUrl termsAndConditionsURL;
    RedirectMode Mode = RedirectMode::InGamePopup;
    float fetchRequestTimeout = 2.5f;  // seconds of real time for the start-up fetch
    MarkdownUrl privacyPolicyTextFetchURL;
    MarkdownUrl termsAndConditionsTextFetchURL;
    // Shipped texts; a successful fetch replaces them in memory.
    std::string privacyPolicyText;
    std::string termsAndConditionsText;
    // Popups holding a PrivacyPolicyView: wide when the screen is wider than high.
    std::shared_ptr<Engine::Prefab> portraitTemplate;
    std::shared_ptr<Engine::Prefab> wideScreenTemplate;
    bool _androidSystemBackButtonEnabled = true;

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    // The popup needs the fetch; a web page is the browser's business.
    bool InternetRequired() const override { return Mode == RedirectMode::InGamePopup; }
    bool ShouldShowInGamePopupConfig() const { return InternetRequired(); }

    void Reflect(Engine::Visitor& v) {
        ModuleConfig::Reflect(v);
        v.Field("Enabled", enabled);
        v.Field("privacyPolicyURL", privacyPolicyURL);
        v.Field("termsAndConditionsURL", termsAndConditionsURL);
        v.Field("Mode", Mode);
        v.Field("fetchRequestTimeout", fetchRequestTimeout);
        v.Field("privacyPolicyTextFetchURL", privacyPolicyTextFetchURL);
        v.Field("termsAndConditionsTextFetchURL", termsAndConditionsTextFetchURL);
        v.Field("privacyPolicyText", privacyPolicyText);
        v.Field("termsAndConditionsText", termsAndConditionsText);
        v.Field("portraitTemplate", portraitTemplate);
        v.Field("wideScreenTemplate", wideScreenTemplate);
        v.Field("_androidSystemBackButtonEnabled", _androidSystemBackButtonEnabled);
    }
};

}  // namespace OrvendellGames::PrivacyPolicyPopup
