#pragma once
// The privacy-policy module's rows in the debug panel: the common ones and two buttons that open
// the texts.
#include "publisher/framework/ModuleDebugger.h"
#include "publisher/privacypolicy/PrivacyPolicyConfig.h"

namespace OrvendellGames::PrivacyPolicyPopup {

class PrivacyPolicy;

class PrivacyPolicyDebugger : public Tinkwell::ModuleDebugger<PrivacyPolicyDebugger, PrivacyPolicy, PrivacyPolicyConfig> {
protected:
    void InitializeOptionalParameters() override;
};

}  // namespace OrvendellGames::PrivacyPolicyPopup
