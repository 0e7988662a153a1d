/*
 * Builds the consent manager's rows for the debug panel. The rows hold small functions instead of
 * values, so each read asks the manager again and follows changes of service, configuration or
 * parsed strings. Which rows exist is decided when the block is built, from what is registered at
 * that moment. Rows that need stored or parsed consent come from AddReadyRows, which runs at once
 * if the manager has already reported and otherwise when it does.
 */
#include "publisher/consent/DataUsageConsentDebugger.h"

#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::DataUsageConsent {
namespace {

using Manager = DataUsageConsentManager;

// Puts a semicolon after each id: 7 and 12 give "7;12;", and an empty list gives an empty string.
std::string Ids(const std::vector<uint64_t>& ids) {
    std::string out;
    for (uint64_t id : ids) out += std::to_string(id) + ";";
    return out;
}

std::string ServiceName(const IDataUsageConsentService<>& service) {
    return OrvendellGames::Utilities::TypeName::Of(typeid(service));
}

}  // namespace

void DataUsageConsentDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    // Rows are numbered upwards from here. The service row takes a number only when a service is
    // registered, so UserAdTracking gets kLowest + 7 with one and kLowest + 6 without.
    int priority = kLowest + 6;
    if (auto service = Manager::Service())
        AddRequiredView(ServiceName(*service), [] {
            auto s = Manager::Service();
            return s && s->Ready();
        }, {}, priority++);
    AddRequiredView("UserAdTracking", [] { return Engine::EnumToString(Manager::UserAdTracking()); }, {}, priority++);
    AddRequiredView("CurrentArea", [] { return Engine::EnumToString(Manager::CurrentArea()); }, {}, priority++);
    AddRequiredView("GeoLocationFetchingFailed", [] { return Manager::GeoLocationFetchingFailed(); }, {}, priority++);
    AddRequiredView("IsConsentRequiredInThisLocationFromCmp", [] { return Manager::IsConsentRequiredInThisLocationFromCmp(); },
                    {}, priority++);
    AddRequiredView("ShouldCollectConsentFromCmp", [] { return Manager::ShouldCollectConsentFromCmp(); }, {}, priority++);
}

void DataUsageConsentDebugger::InitializeOptionalParameters() {
    AddOptionalButton("SetUserConsentToYes", [] { Manager::SetUserConsent(UserResponse::Yes); });
    AddOptionalButton("SetUserConsentToNo", [] { Manager::SetUserConsent(UserResponse::No); });
    AddOptionalButton("SetUserConsentToUnknown", [] { Manager::SetUserConsent(UserResponse::Unknown); });
    AddOptionalView("GeoLocationDetectionMethod", [] {
        // The configuration is fetched on each read, and a missing one shows as an empty string.
        auto config = Manager::Config();
        return config ? Engine::EnumToString(config->GeoLocationDetectionMethod) : std::string();
    });
    AddOptionalView("PreATTPopupEnabled", [] {
        auto config = Manager::Config();
        return config && config->PreATTPopupEnabled;
    });
    if (Manager::Service()) {
        AddOptionalView("CountryCode", [] { return Manager::CountryCode().value_or(""); });
        AddOptionalView("RegionCode", [] { return Manager::RegionCode().value_or(""); });
        // Turns a service method into a button action. The service is looked up at the press, so
        // the button does nothing if there is none by then.
        auto call = [](void (IDataUsageConsentService<>::*operation)()) {
            return [operation] {
                if (auto s = Manager::Service()) ((*s).*operation)();
            };
        };
        AddOptionalButton("LogTCFData", call(&IDataUsageConsentService<>::LogTCFData));
        AddOptionalButton("LogACData", call(&IDataUsageConsentService<>::LogACData));
        AddOptionalButton("ShowBasicConsentForm", call(&IDataUsageConsentService<>::ShowBasicConsentForm));
        AddOptionalButton("ShowAdvancedConsentForm", call(&IDataUsageConsentService<>::ShowAdvancedConsentForm));
    }
    // The stored data is known once the manager has reported; a rebuild of the block keeps it.
    if (Tinkwell::IsTerminal(Module().State().Value())) AddReadyRows();
    else {
        // Held weakly, so a callback still waiting for the manager does not keep the debugger
        // alive.
        std::weak_ptr<DataUsageConsentDebugger> self = Tinkwell::detail::LazyInstance<DataUsageConsentDebugger>::Weak();
        Module().WhenReady([self](Tinkwell::InitializationResult) {
            if (auto s = self.lock()) s->AddReadyRows();
        });
    }
}

void DataUsageConsentDebugger::AddReadyRows() {
    for (const auto& [templateId, consent] : Manager::ConsentMap()) {
        // The row's function needs its own copy of the key, because the map being walked is a
        // temporary that is gone after the loop.
        std::string id = templateId;
        AddOptionalView(id, [id] {
            auto map = Manager::ConsentMap();
            return map.ContainsKey(id) && map[id];
        });
    }
    // Without a parsed TCF map this ends here, so the vendor, purpose and ATPs rows are all left
    // out.
    if (!Manager::TcfMap()) return;
    // Takes a pointer to one of the id sets and reads it from the current map each time, since a
    // new parse replaces the whole map.
    auto set = [](TcfIdSet TcfConsent::*member) {
        return [member] {
            const auto& map = Manager::TcfMap();
            return map ? ((*map).*member).Joined() : std::string();
        };
    };
    AddOptionalView("VendorConsents", set(&TcfConsent::VendorConsents));
    AddOptionalView("VendorLegitimateInterests", set(&TcfConsent::VendorLegitimateInterests));
    AddOptionalView("PurposeConsents", set(&TcfConsent::PurposeConsents));
    AddOptionalView("PurposeLegitimateInterests", set(&TcfConsent::PurposeLegitimateInterests));
    if (Manager::AtpMap())
        AddOptionalView("ATPs", [] {
            const auto& atp = Manager::AtpMap();
            return atp ? Ids(*atp) : std::string();
        });
}

}  // namespace OrvendellGames::DataUsageConsent
