#pragma once
// The consent manager's rows in the debug panel: the service's readiness, the region and the
// platform's answers; consent buttons, the service's log and form buttons; once the manager has
// reported, the stored consent per template id and the parsed TCF and AC ids.
#include "publisher/framework/ModuleDebugger.h"

namespace OrvendellGames::DataUsageConsent {

class DataUsageConsentManager;
class DataUsageConsentConfig;

class DataUsageConsentDebugger
    : public Tinkwell::ModuleDebugger<DataUsageConsentDebugger, DataUsageConsentManager, DataUsageConsentConfig> {
protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;

private:
    void AddReadyRows();
};

}  // namespace OrvendellGames::DataUsageConsent
