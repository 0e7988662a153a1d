/*
 * Settles the player's data-usage consent at launch and answers consent queries afterwards, with
 * its state kept behind S(). Initialize waits for a prerequisite, then runs the registered
 * service's form or the default popup with a region lookup; these flows end in
 * FinishInitialization, which reports the result. When the service announces new consent, its
 * strings and map are stored, parsed and then announced through ConsentUpdated. The GetConsent
 * overloads answer from the service's map or from the parsed results. A service has to be
 * registered before InitializeService runs, or the default flow is taken.
 */
#include "publisher/consent/DataUsageConsentManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/data/JsonDocument.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/nrbf/Collections.h"
#include "platform/tcf/TcfParser.h"
#include "publisher/consent/AcString.h"
#include "publisher/consent/ConsentPromptViewBase.h"
#include "publisher/consent/StringDownloadClient.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/TimeoutManager.h"
#include "publisher/framework/TypeName.h"
#include "publisher/localization/Globrin.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"

namespace OrvendellGames::HollinModule {

// The consent map as the store keeps it: a Dictionary<string, bool>.
template <>
struct HollinValue<DataUsageConsent::ConsentMapType> {
    // Must stay the mirror of FromValue: what one writes into the store the other has to read
    // back.
    static Platform::Nrbf::Value ToValue(const DataUsageConsent::ConsentMapType& map) {
        std::vector<std::pair<std::string, bool>> entries(map.begin(), map.end());
        return Platform::Nrbf::Value(Platform::Nrbf::Collections::MakeStringBoolDictionary(entries));
    }
    static DataUsageConsent::ConsentMapType FromValue(const Platform::Nrbf::Value& value) {
        DataUsageConsent::ConsentMapType map;
        for (auto& [key, consent] : Platform::Nrbf::Collections::ReadStringBoolDictionary(value)) map[key] = consent;
        return map;
    }
};

}  // namespace OrvendellGames::HollinModule

namespace OrvendellGames::DataUsageConsent {
namespace {

using Tinkwell::InitializationResult;
using Config = DataUsageConsentConfig;

// This key and the next two name entries in the store behind Hollin(). Values saved under a key
// are not found again once the key is changed.
constexpr const char* kTcStringKey = "TcString";
constexpr const char* kAcStringKey = "AcString";
constexpr const char* kConsentMapKey = "ConsentMap";
// Names the time-out listener, not a stored value. Starting and stopping the listener must use the
// same key, or a settled lookup would go on listening.
constexpr const char* kTimeoutKey = "OnTimeout";

// The class-level state, for the process; tests drop it through the reset registry.
struct ConsentState {
    std::shared_ptr<IDataUsageConsentService<>> Service;
    HollinModule::Hollin::Ptr Store;
    // One client serves all region lookups, which is why the handler of an earlier lookup has to
    // be removed before a new one is added.
    std::shared_ptr<StringDownloadClient> WebClient = std::make_shared<StringDownloadClient>();
    bool GeoLocationFetchingFailed = false;
    Area CurrentArea = Area::Safe;
    Tinkwell::InitializationState::SetResult InitResult;
    bool IsATTRequired = false;
    UserAdTrackingState UserAdTracking = UserAdTrackingState::Unknown;
    bool IsConsentStructureBypassed = false;
    std::optional<Platform::Tcf::TcfMap> TcfMap;
    std::optional<std::vector<uint64_t>> AtpMap;
    Engine::Event<> ConsentUpdated;
    // Replaces the default prerequisite, the privacy policy, when set.
    std::optional<DataUsageConsentManager::Prerequisite> Prerequisite;
    // Replacement base addresses for the lookup: first the Google one, second the engine one.
    std::optional<std::pair<std::string, std::string>> LookupBases;
    // Each region lookup has its number; the completion and the time-out of one lookup settle it once.
    uint64_t Lookup = 0;
    bool LookupSettled = true;
    Engine::EventToken LookupSubscription;
    // Kept so that the service's consent event is subscribed to once, even if InitializeService
    // runs again.
    Engine::EventToken ServiceSubscription;
};

// Creates the state on first use and again after a reset. A reset deletes the object, so a
// reference obtained earlier must not be used past it.
ConsentState& S() {
    static ConsentState* state = nullptr;
    // The static initializer runs once, so the reset hook is registered a single time however
    // often the state is rebuilt.
    static const bool registered = (Tinkwell::ResetRegistry::Add([] {
                                        delete state;
                                        state = nullptr;
                                    }),
                                    true);
    (void)registered;
    if (!state) state = new ConsentState();
    return *state;
}

// The stored answer, or none when the store holds a number that is no answer.
std::optional<UserResponse> StoredUserConsent() {
    const int32_t stored = Engine::PlayerPrefs::GetInt(DataUsageConsentManager::kUserConsentKey, 0);
    switch (static_cast<UserResponse>(stored)) {
        case UserResponse::Unknown:
        case UserResponse::Yes:
        case UserResponse::No: return static_cast<UserResponse>(stored);
    }
    return std::nullopt;
}

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// Joins for the log: 2 and 7 give "2, 7", and an empty list gives an empty string, unlike the
// string overload below.
std::string Joined(const std::vector<int>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + std::to_string(ids[i]);
    return out;
}
std::string Joined(const std::vector<std::string>& ids) {
    if (ids.empty()) return "None";
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + ids[i];
    return out;
}

std::string Upper(std::string text) {
    // The cast to unsigned char matters, because toupper is undefined for negative values and a
    // plain char may be negative.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ServiceName(const IDataUsageConsentService<>& service) {
    return Utilities::TypeName::Of(typeid(service));
}

double SecondsSince(const Engine::DateTime& start) {
    return (Tinkwell::Utilities::DateTimeUtility::UtcNow() - start).TotalSeconds();
}

DataUsageConsentManager& Self() { return DataUsageConsentManager::Instance(); }
Utilities::ILog& Log() { return Self().Logger(); }

}  // namespace

DataUsageConsentManager::DataUsageConsentManager() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) {}

// Passing no value brings back the default prerequisite. Initialize reads this once, so a later
// change has no effect on a start already under way.
void DataUsageConsentManager::SetPrerequisite(std::optional<Prerequisite> prerequisite) {
    S().Prerequisite = std::move(prerequisite);
}
void DataUsageConsentManager::ResetForTests() { Tinkwell::detail::LazyInstance<DataUsageConsentManager>::Reset(); }

// ---- consent and the platform's answers ----

UserResponse DataUsageConsentManager::UserConsent() {
    // The bypass answers Yes without looking at the stored answer, and the setter below refuses to
    // write, so the player's own answer survives a bypassed run.
    if (S().IsConsentStructureBypassed) return UserResponse::Yes;
    return StoredUserConsent().value_or(UserResponse::Unknown);
}
void DataUsageConsentManager::UserConsent(UserResponse response) {
    if (S().IsConsentStructureBypassed) return;
    Engine::PlayerPrefs::SetInt(kUserConsentKey, static_cast<int32_t>(response));
}
void DataUsageConsentManager::SetUserConsent(UserResponse response) {
    UserConsent(response);
    Log().InfoFormat("Setting user consent as {0}", Engine::EnumToString(response));
}

Area DataUsageConsentManager::CurrentArea() {
    // An area known to the service wins. The lookup's area is the fallback, and it is Safe until a
    // lookup sets something else.
    if (S().Service)
        if (auto area = S().Service->CurrentArea()) return *area;
    return S().CurrentArea;
}
bool DataUsageConsentManager::IsConsentRequiredInThisLocationFromCmp() {
    // False without a service, and the GetConsent overloads then answer Yes.
    return S().Service && S().Service->IsConsentRequiredInThisLocation();
}
bool DataUsageConsentManager::ShouldCollectConsentFromCmp() { return S().Service && S().Service->ShouldCollectConsent(); }
std::optional<std::string> DataUsageConsentManager::CountryCode() {
    if (!S().Service) return std::nullopt;
    return S().Service->CountryCode();
}
std::optional<std::string> DataUsageConsentManager::RegionCode() {
    if (!S().Service) return std::nullopt;
    return S().Service->RegionCode();
}

// Answers in a fixed order: bypass and "not required" give Yes, a missing map or template gives
// Unknown, and only a stored entry can give No.
UserResponse DataUsageConsentManager::GetConsent(const std::string& templateID) {
    if (S().IsConsentStructureBypassed) {
        Log().Debug("Consent is bypassed in this build. Returning Yes for " + templateID);
        return UserResponse::Yes;
    }
    if (!IsConsentRequiredInThisLocationFromCmp()) {
        Log().Debug("Consent not required in this location from CMP. Returning Yes for " + templateID);
        return UserResponse::Yes;
    }
    // The service is not null here, because the check above returns for a missing one. The map is
    // the service's current one, not the copy kept in the store.
    std::optional<ConsentMapType> map = S().Service->ConsentMap();
    if (!map) {
        Log().Warn("ConsentMap is null. Returning Unknown");
        return UserResponse::Unknown;
    }
    bool consent = false;
    if (map->TryGetValue(templateID, consent)) {
        Log().DebugFormat("Consent for {0} is {1}", templateID, TrueFalse(consent));
        return consent ? UserResponse::Yes : UserResponse::No;
    }
    Log().Warn("Consent for " + templateID + " is not found in ConsentMap. Returning Unknown");
    return UserResponse::Unknown;
}

// Yes needs every purpose to be covered. Take a vendor with consent but no legitimate interest,
// purposes 1 and 3, and a map that grants consent for purpose 1 alone: 1 sets the answer to true,
// 3 sets it back to false and ends the loop, so the result is No.
UserResponse DataUsageConsentManager::GetConsent(int vendorID, const std::vector<int>& purposeIDs) {
    const std::string purposes = Joined(purposeIDs);
    if (S().IsConsentStructureBypassed) {
        Log().DebugFormat("Consent is bypassed in this build. Returning Yes for vendor {0} and purposes {1}", vendorID,
                          purposes);
        return UserResponse::Yes;
    }
    if (!IsConsentRequiredInThisLocationFromCmp()) {
        Log().DebugFormat(
            "Consent is not required in this location from CMP. Returning Yes for vendor {0} and purposes {1}", vendorID,
            purposes);
        return UserResponse::Yes;
    }
    const std::optional<Platform::Tcf::TcfMap>& map = S().TcfMap;
    if (!map) {
        Log().WarnFormat("TcfMap is null. Returning Unknown for vendor {0} and purposes {1}", vendorID, purposes);
        return UserResponse::Unknown;
    }
    // The two legal grounds stay paired: a purpose consent counts only for a vendor in the vendor
    // consents, and a purpose's legitimate interest only for a vendor in that list.
    const bool consent = map->VendorConsents.Contains(vendorID);
    const bool legitimate = map->VendorLegitimateInterests.Contains(vendorID);
    if (!consent && !legitimate) {
        Log().WarnFormat(
            "Vendor {0} isn't in the vendor consents list or vendor legitimate interests list. Returning No for vendor {1} "
            "and purposes {2}",
            vendorID, vendorID, purposes);
        return UserResponse::No;
    }
    // Starting at false means an empty purpose list is answered with No, even for a vendor found
    // above.
    bool answer = false;
    for (int purpose : purposeIDs) {
        if (consent && map->PurposeConsents.Contains(purpose)) {
            Log().DebugFormat("Vendor {0} has consent for purpose id {1}", vendorID, purpose);
            answer = true;
        } else if (legitimate && map->PurposeLegitimateInterests.Contains(purpose)) {
            Log().DebugFormat("Vendor {0} has legitimate interest for purpose id {1}", vendorID, purpose);
            answer = true;
        } else {
            Log().WarnFormat("Vendor {0} doesn't have consent or legitimate interest for purpose id {1}", vendorID, purpose);
            // One uncovered purpose decides the answer, so purposes accepted earlier no longer
            // count and later ones are not checked.
            answer = false;
            break;
        }
    }
    Log().DebugFormat("Returning {0} for vendor {1} and purposes {2}", TrueFalse(answer), vendorID, purposes);
    return answer ? UserResponse::Yes : UserResponse::No;
}

UserResponse DataUsageConsentManager::GetConsent(uint64_t providerID) {
    if (S().IsConsentStructureBypassed) {
        Log().DebugFormat("Consent is bypassed in this build. Returning Yes for Google ATP ID: {0}.", providerID);
        return UserResponse::Yes;
    }
    if (!IsConsentRequiredInThisLocationFromCmp()) {
        Log().DebugFormat("Consent is not required in this location from CMP. Returning Yes for Google ATP ID: {0}.",
                          providerID);
        return UserResponse::Yes;
    }
    // Filled by ParseAcString. No list at all means Unknown, while an id that is absent from an
    // existing list means No.
    const auto& atp = S().AtpMap;
    if (!atp) {
        Log().WarnFormat("AtpMap is null. Returning Unknown for Google ATP {0}", providerID);
        return UserResponse::Unknown;
    }
    const UserResponse answer =
        std::find(atp->begin(), atp->end(), providerID) != atp->end() ? UserResponse::Yes : UserResponse::No;
    Log().DebugFormat("Consent for Google ATP ID: {0} is {1}", providerID, Engine::EnumToString(answer));
    return answer;
}

// ---- events and forms ----

Tinkwell::ConsentGate DataUsageConsentManager::Gate() {
    // Pairs a readiness check with a way to be called back, so that other modules can wait for
    // consent without knowing this class.
    return {[] { return Instance().Ready(); },
            [](std::function<void()> resume) {
                // The result is dropped: whoever waits is resumed after a failed start as well as
                // after a good one.
                Instance().WhenReady([resume = std::move(resume)](Tinkwell::InitializationResult) { resume(); });
            }};
}

Engine::EventToken DataUsageConsentManager::AddConsentUpdated(std::function<void()> handler) {
    return S().ConsentUpdated.Add(std::move(handler));
}
void DataUsageConsentManager::RemoveConsentUpdated(Engine::EventToken token) { S().ConsentUpdated.Remove(token); }
Engine::EventToken DataUsageConsentManager::AddBasicConsentFormClosed(std::function<void()> handler) {
    // Without a service the handler is dropped and an empty token comes back, so callers have to
    // subscribe after a service is registered. The advanced form below behaves the same way.
    return S().Service ? S().Service->AddBasicConsentFormClosed(std::move(handler)) : Engine::EventToken{};
}
void DataUsageConsentManager::RemoveBasicConsentFormClosed(Engine::EventToken token) {
    if (S().Service) S().Service->RemoveBasicConsentFormClosed(token);
}
Engine::EventToken DataUsageConsentManager::AddAdvancedConsentFormClosed(std::function<void()> handler) {
    return S().Service ? S().Service->AddAdvancedConsentFormClosed(std::move(handler)) : Engine::EventToken{};
}
void DataUsageConsentManager::RemoveAdvancedConsentFormClosed(Engine::EventToken token) {
    if (S().Service) S().Service->RemoveAdvancedConsentFormClosed(token);
}
void DataUsageConsentManager::ShowBasicConsentForm() {
    if (S().Service) S().Service->ShowBasicConsentForm();
}
void DataUsageConsentManager::ShowAdvancedConsentForm() {
    if (S().Service) S().Service->ShowAdvancedConsentForm();
}

void DataUsageConsentManager::RegisterService(std::shared_ptr<IDataUsageConsentService<>> service) {
    if (!service) return;
    // The first service stays: a later registration is ignored, and the log line then names the
    // one that was kept.
    if (!S().Service) S().Service = std::move(service);
    Log().Debug("Registering Service: " + ServiceName(*S().Service));
}
std::shared_ptr<IDataUsageConsentService<>> DataUsageConsentManager::Service() { return S().Service; }
void DataUsageConsentManager::Service(std::shared_ptr<IDataUsageConsentService<>> service) {
    // Unlike RegisterService this replaces whatever is set, and null clears it.
    S().Service = std::move(service);
}

// ---- the launch's store and the parse results ----

HollinModule::Hollin& DataUsageConsentManager::Hollin() {
    // Opened on first use and then shared by the getters and setters below, so values written by
    // one are read through the same store by another.
    if (!S().Store) S().Store = HollinModule::Hollin::Prefs(kStoreId, {}, false);
    return *S().Store;
}
std::string DataUsageConsentManager::TcString() { return Hollin().Get<std::string>(kTcStringKey, std::string()); }
void DataUsageConsentManager::TcString(const std::string& value) { Hollin().Set(kTcStringKey, value); }
std::string DataUsageConsentManager::AcString() { return Hollin().Get<std::string>(kAcStringKey, std::string()); }
void DataUsageConsentManager::AcString(const std::string& value) { Hollin().Set(kAcStringKey, value); }
ConsentMapType DataUsageConsentManager::ConsentMap() { return Hollin().Get<ConsentMapType>(kConsentMapKey, {}); }
void DataUsageConsentManager::ConsentMap(const ConsentMapType& value) { Hollin().Set(kConsentMapKey, value); }

const std::optional<Platform::Tcf::TcfMap>& DataUsageConsentManager::TcfMap() { return S().TcfMap; }
void DataUsageConsentManager::TcfMap(std::optional<Platform::Tcf::TcfMap> value) { S().TcfMap = std::move(value); }
const std::optional<std::vector<uint64_t>>& DataUsageConsentManager::AtpMap() { return S().AtpMap; }
void DataUsageConsentManager::AtpMap(std::optional<std::vector<uint64_t>> value) { S().AtpMap = std::move(value); }

bool DataUsageConsentManager::IsATTRequired() { return S().IsATTRequired; }
void DataUsageConsentManager::IsATTRequired(bool value) { S().IsATTRequired = value; }
UserAdTrackingState DataUsageConsentManager::UserAdTracking() { return S().UserAdTracking; }
bool DataUsageConsentManager::IsConsentStructureBypassed() { return S().IsConsentStructureBypassed; }
void DataUsageConsentManager::IsConsentStructureBypassed(bool value) { S().IsConsentStructureBypassed = value; }
bool DataUsageConsentManager::GeoLocationFetchingFailed() { return S().GeoLocationFetchingFailed; }

void DataUsageConsentManager::ParseTcString() {
    // Reads the stored string instead of asking the service, so consent saved earlier can be
    // parsed even when the service fails to start.
    const std::string stored = TcString();
    if (stored.empty()) {
        Log().Error("TCString is null or empty");
        return;
    }
    Platform::Tcf::TcfMap parsed;
    std::string error;
    if (!Platform::Tcf::TcfParser::Parse(stored, parsed, error)) {
        // The consent of an earlier string no longer stands: queries answer as with no string.
        S().TcfMap.reset();
        Log().Error("TCString could not be parsed: " + error);
        return;
    }
    S().TcfMap = std::move(parsed);
    Log().Debug(S().TcfMap->ToJson());
}

void DataUsageConsentManager::ParseAcString() {
    const std::string stored = AcString();
    if (stored.empty()) {
        Log().Error("ACString is null or empty");
        return;
    }
    DataUsageConsent::AcString parsed;
    if (!DataUsageConsent::AcString::Parse(stored, parsed)) {
        Log().Error("The AC string is not in the expected format.");
        return;
    }
    // Holds the distinct ids that read as numbers. The log lines below use the ids as written, so
    // they may show parts that are missing from this list.
    S().AtpMap = parsed.ConsentedProviders;
    Log().Debug("AC String Version: " + parsed.Version);
    Log().Debug("User-Consented ATP IDs: " + Joined(parsed.ConsentedIds));
    Log().Debug("Disclosed ATP IDs: " + Joined(parsed.DisclosedNotConsented()));
}

// ---- the gate ----

void DataUsageConsentManager::Initialize(SetResult setResult) {
    // Kept first, because each later path reports through it, some of them only after the player
    // has closed a form.
    S().InitResult = std::move(setResult);
    // Localization, if present and not ready yet, is initialized ahead of any flow that could open
    // the popup.
    if (auto globrin = Localization::Globrin::Instance(); Localization::Globrin* g = globrin.Get())
        if (!g->IsReady()) g->Initialize();
    using PrivacyPolicyPopup::PrivacyPolicy;
    const Prerequisite prerequisite =
        S().Prerequisite.value_or(Prerequisite{std::string(PrivacyPolicy::kTypeName), [] { return PrivacyPolicy::Instance().Ready(); },
                                               [](auto callback) { PrivacyPolicy::Instance().WhenReady(std::move(callback)); }});
    Tinkwell::WhenReported whenReported;
    // Adapts the prerequisite's callback to one without a result, so the consent start goes on
    // whether the prerequisite succeeded or failed. Without a WhenReady function the adapter stays
    // empty.
    if (prerequisite.WhenReady)
        whenReported = [when = prerequisite.WhenReady](std::function<void()> resume) {
            when([resume = std::move(resume)](InitializationResult) { resume(); });
        };
    // Held weakly: if the manager is gone when the prerequisite reports, the callback does
    // nothing. The cast below is valid because this pointer comes from the manager itself.
    std::weak_ptr<InitializationState> self = Weak();
    Tinkwell::AwaitPrerequisite(*_logger, prerequisite.Name, kTypeName, prerequisite.Ready && prerequisite.Ready(),
                                whenReported, [self] {
                                    if (auto s = self.lock())
                                        static_cast<DataUsageConsentManager&>(*s).ContinueAfterPrerequisite();
                                });
}

void DataUsageConsentManager::ContinueAfterPrerequisite() {
    // Asks the raw store, because UserConsent has already turned an unusable number into Unknown
    // and could not tell the two apart.
    if (!S().IsConsentStructureBypassed && !StoredUserConsent())
        _logger->WarnFormat("The stored user consent {0} is no answer; reading it as Unknown",
                            Engine::PlayerPrefs::GetInt(kUserConsentKey, 0));
    _logger->InfoFormat("User Response: {0}", Engine::EnumToString(UserConsent()));
    InitializeService();
}

void DataUsageConsentManager::InitializeService() {
    // Checked before the service, so a bypassed launch starts no service, opens no popup and makes
    // no region lookup.
    if (S().IsConsentStructureBypassed) {
        _logger->Warn("Consent structure has been bypassed. Finishing initialization...");
        FinishInitialization();
        return;
    }
    auto service = S().Service;
    if (!service) {
        _logger->Warn("No service registered. Continuing with default consent flow...");
        StartDefaultFlow();
        return;
    }
    _logger->Debug("Initializing Service: " + ServiceName(*service));
    // Before the start, so consent the platform applies while starting is already stored.
    if (!S().ServiceSubscription)
        S().ServiceSubscription = service->AddConsentUpdated([] { Self().ServiceOnConsentUpdated(); });
    service->Initialize();
    std::weak_ptr<InitializationState> self = Weak();
    // Covers success and failure alike; OnServiceReady chooses the flow from the result.
    service->WhenReady([self](InitializationResult result) {
        if (auto s = self.lock()) static_cast<DataUsageConsentManager&>(*s).OnServiceReady(result);
    });
}

// For a started service the order of the checks matters: a form the service wants shown comes
// first, even if an answer is stored; then a stored answer ends the start; only with neither does
// the default flow run.
void DataUsageConsentManager::OnServiceReady(InitializationResult result) {
    if (result == InitializationResult::Initialized) {
        _logger->DebugFormat("Consent required from CMP: {0}", TrueFalse(ShouldCollectConsentFromCmp()));
        _logger->DebugFormat("Consent collected from CMP: {0}", TrueFalse(IsConsentRequiredInThisLocationFromCmp()));
        if (ShouldCollectConsentFromCmp()) {
            _logger->Debug("Consent required from CMP. Starting CMP Consent Flow...");
            StartCmpFlow();
        } else if (UserConsent() != UserResponse::Unknown) {
            _logger->Debug("UserConsent is already given: " + Engine::EnumToString(UserConsent()) +
                           ". Finishing initialization...");
            FinishInitialization();
        } else {
            _logger->Debug("Consent not required from CMP and UserConsent is unknown. Starting Default Consent Flow...");
            StartDefaultFlow();
        }
        return;
    }
    _logger->Warn("Service failed to initialize. Continuing with default consent flow...");
    // Parses the string saved by an earlier consent update, so vendor and purpose data can be
    // available although this start of the service failed.
    ParseTcString();
    StartDefaultFlow();
}

// Shows the service's form and finishes the start when it closes. The handler stores the time the
// form was open, fills in a missing answer, and only then reports, so listeners find the consent
// already settled.
void DataUsageConsentManager::StartCmpFlow() {
    _logger->Debug("CMP Consent Flow started");
    _logger->Debug("Showing Basic Consent Form...");
    const Engine::DateTime shownAt = Tinkwell::Utilities::DateTimeUtility::UtcNow();
    auto service = S().Service;
    // Shared because the handler needs its own token to unsubscribe, and that token exists only
    // once the subscription call has returned.
    auto token = std::make_shared<Engine::EventToken>();
    // The service holds the handler, so a strong pointer inside it would make the service keep
    // itself alive.
    std::weak_ptr<IDataUsageConsentService<>> weakService = service;
    *token = service->AddBasicConsentFormClosed([token, weakService, shownAt] {
        if (!*token) return;  // one-shot: a second raise in the same list finds it spent
        if (auto s = weakService.lock()) s->RemoveBasicConsentFormClosed(*token);
        *token = {};
        DataUsageConsentManager& self = Self();
        const double seconds = SecondsSince(shownAt);
        self.AddUserResponseDuration(seconds);
        self.Logger().DebugFormat("Basic Consent Form closed. Duration: {0} seconds", seconds);
        // A stored answer is left as it is. Otherwise closing the form is stored as Yes, so
        // UserConsent is no longer Unknown; the detailed choices are still answered by GetConsent.
        if (UserConsent() != UserResponse::Unknown) {
            self.Logger().Debug("Before CMP, UserConsent is already given: " + Engine::EnumToString(UserConsent()) +
                                ". Finishing initialization...");
        } else {
            SetUserConsent(UserResponse::Yes);
            self.Logger().Debug("ATT is not required. Finishing initialization...");
        }
        self.FinishInitialization();
    });
    // Shown only after the handler is in place, so that a form closing at once is still noticed.
    service->ShowBasicConsentForm();
}

void DataUsageConsentManager::StartDefaultFlow() {
    _logger->Debug("Default Consent Flow started");
    if (!S().Service || !S().Service->CurrentArea()) {
        _logger->Debug("Current Area is not determined yet. Fetching GDPR status...");
        // Starts the lookup and goes on without waiting for the answer. A failure found on the
        // spot, such as no network, is already recorded when FinishInitialization reads the flag.
        FetchGeoLocation();
    }
    if (UserConsent() == UserResponse::Unknown) {
        _logger->Debug("ATT is not required. Opening Default Popup...");
        // The start reports only once the popup is dismissed or turns out to be unavailable.
        OpenDefaultPopup([] { Self().FinishInitialization(); });
    } else {
        _logger->Debug("UserConsent is already given: " + Engine::EnumToString(UserConsent()) +
                       ". Finishing initialization...");
        FinishInitialization();
    }
}

void DataUsageConsentManager::OpenDefaultPopup(std::function<void()> onDismissed) {
    _logger->Debug("Opening Default Popup...");
    // Queued on the dispatcher, so the caller must not expect the popup to exist when this method
    // returns.
    Tinkwell::Utilities::MainThreadDispatcher::Enqueue([onDismissed = std::move(onDismissed)] {
        auto config = Config();
        std::shared_ptr<Engine::Prefab> popupTemplate = config ? config->DefaultPopupTemplate : nullptr;
        Engine::GameObject* popup = popupTemplate ? popupTemplate->Instantiate() : nullptr;
        // A missing configuration, template or view all end as a null view here and take the
        // single fallback path below.
        ConsentPromptViewBase* view = popup ? popup->GetComponent<ConsentPromptViewBase>() : nullptr;
        if (!view) {
            // Without a prompt the start must still report.
            Log().Error(popup ? "The default popup template has no consent prompt view; continuing without the popup"
                              : "The default popup template is missing; continuing without the popup");
            // An instance without a prompt view could not be dismissed by the player, so it is
            // removed before the start goes on.
            if (popup) Engine::Destroy(popup);
            onDismissed();
            return;
        }
        view->Initialize();
        const Engine::DateTime openedAt = Tinkwell::Utilities::DateTimeUtility::UtcNow();
        // A reference instead of the raw pointer, because the popup may already have been
        // destroyed by other means when the handler runs.
        Engine::Ref<Engine::GameObject> object(popup);
        // Shared, since copies of a std::function copy its captures: every copy of the handler
        // sees the same flag, and a second dismissal does nothing.
        auto dismissed = std::make_shared<bool>(false);
        // Assigned after Initialize, so it replaces any handler that was set there.
        view->OnPromptDismissed = [object, dismissed, openedAt, onDismissed] {
            if (*dismissed) return;
            *dismissed = true;
            const double seconds = SecondsSince(openedAt);
            Self().AddUserResponseDuration(seconds);
            Log().InfoFormat("Dismissed at prompt instantiated at {0}. Duration: {1} seconds", "OpenDefaultPopup",
                             seconds);
            onDismissed();
            // Destroying comes last, because this handler is stored in the view that goes away
            // with the popup.
            if (Engine::GameObject* go = object.Get()) Engine::Destroy(go);
        };
    });
}

void DataUsageConsentManager::FinishInitialization() {
    // Called through a copy, so the callable outlives the call even if the state is reset or
    // replaced while listeners run.
    auto report = S().InitResult;
    if (!report) return;
    // The result depends on the region lookup alone: with the failure flag set the start reports
    // FailedToInitialize, whatever the player answered.
    report(S().GeoLocationFetchingFailed ? InitializationResult::FailedToInitialize : InitializationResult::Initialized);
}

// The order is fixed: store, parse, raise. The parsers read from the store, so saving has to come
// first, and handlers of ConsentUpdated query the parsed data, so the event has to come last.
void DataUsageConsentManager::ServiceOnConsentUpdated() {
    auto service = S().Service;
    if (!service) return;
    TcString(service->TCString());
    AcString(service->ACString());
    // A service without a map is stored as an empty one, which clears the entries of an earlier
    // map.
    ConsentMap(service->ConsentMap().value_or(ConsentMapType{}));
    ParseTcString();
    ParseAcString();
    _logger->Debug("TCString: " + TcString());
    _logger->Debug("ACString: " + AcString());
    S().ConsentUpdated.Raise();
}

// ---- the region lookup ----

void DataUsageConsentManager::SetLookupBaseUrls(std::string google, std::string engine) {
    // Read when a lookup builds its address, so it has to be set before the lookup starts. The
    // configured paths are still appended.
    S().LookupBases = std::make_pair(std::move(google), std::move(engine));
}

bool DataUsageConsentManager::FetchRequestFromUrl(const std::string& url) {
    // Blank addresses are refused; an empty one is covered too, because all_of is true for an
    // empty range.
    if (std::all_of(url.begin(), url.end(), [](unsigned char c) { return std::isspace(c); })) return false;
    try {
        auto client = std::make_shared<StringDownloadClient>();
        // The client stays alive until its answer arrives.
        auto keep = std::make_shared<Engine::EventToken>();
        *keep = client->DownloadStringCompleted.Add([client, keep](const DownloadStringResult&) {
            // Client, event and handler hold each other in a ring. Removing the handler breaks it
            // and lets the client go.
            client->DownloadStringCompleted.Remove(*keep);
        });
        client->DownloadStringAsync(url);
        // True means the request was started, not that an answer arrived.
        return true;
    } catch (const std::exception& e) {
        Log().Error(std::string("Request error - ") + e.what());
        return false;
    }
}

// Starts one region lookup and returns without waiting. It can end through the answer, the
// time-out or an exception at the start, and settle makes sure that only the first of these is
// acted on.
void DataUsageConsentManager::FetchGeoLocation() {
    auto manager = Tinkwell::Managers::TimeoutManager::Instance();
    if (manager) manager->CreateContext(kTimeoutContext, kLookupTimeoutSeconds);
    ConsentState& s = S();
    // A lookup still running when a new one starts is no longer heard.
    if (s.LookupSubscription) s.WebClient->DownloadStringCompleted.Remove(s.LookupSubscription);
    s.LookupSubscription = {};
    // Gives this lookup its own number, which settle compares to recognize callbacks left over
    // from an earlier one.
    const uint64_t lookup = ++s.Lookup;
    s.LookupSettled = false;

    _logger->Debug("Checking connection...");
    if (Tinkwell::Managers::InternetConnectionManager::NetworkReachability() ==
        Tinkwell::Managers::Reachability::NotReachable) {
        // This exit and the one for a missing configuration come before any listener is added, so
        // there is nothing to unsubscribe.
        EndFetchGdprRoutineWithFailure("No internet");
        return;
    }
    _logger->Debug("Connected to network!");
    _logger->Debug("Request geolocation check for EEA");

    auto config = Config();
    if (!config) {
        EndFetchGdprRoutineWithFailure("no consent configuration");
        return;
    }
    const Config::GeoLocationDetectionURL method = config->GeoLocationDetectionMethod;
    const std::string methodName = Engine::EnumToString(method);
    // Settles this lookup once; false when it was settled already or a newer one runs.
    auto settle = [lookup] {
        ConsentState& st = S();
        // If lookup 1 is still open when lookup 2 starts, the stored number is 2, so a late
        // callback of lookup 1 gets false and changes nothing.
        if (st.Lookup != lookup || st.LookupSettled) return false;
        st.LookupSettled = true;
        // Whichever side settles the lookup removes both listeners: an answer silences the
        // time-out, and a time-out silences the answer.
        if (auto m = Tinkwell::Managers::TimeoutManager::Existing())
            m->StopListeningForTimeout(kTimeoutContext, &st, kTimeoutKey);
        if (st.LookupSubscription) st.WebClient->DownloadStringCompleted.Remove(st.LookupSubscription);
        st.LookupSubscription = {};
        return true;
    };
    // Listening first: a time-out can never be missed by a request that starts first.
    if (manager)
        manager->StartListeningForTimeout(kTimeoutContext, &s, kTimeoutKey, [settle] {
            if (!settle()) return;
            Self().EndFetchGdprRoutineWithFailure("request time out");
        });
    if (s.LookupSettled) return;  // the context had already timed out

    // The method is captured by value, so the answer is read in the format that was asked for even
    // if the configuration changes meanwhile.
    s.LookupSubscription = s.WebClient->DownloadStringCompleted.Add([settle, method, methodName](const DownloadStringResult& e) {
        if (!settle()) return;
        DataUsageConsentManager& self = Self();
        if (e.Failed) {
            self.EndFetchGdprRoutineWithFailure("Request error - " + e.Error + " with " + methodName);
            return;
        }
        Engine::Json json;
        std::string error;
        // Valid JSON that is no object, such as a bare list, is refused as well. The fixed message
        // stands in when the parser leaves no error text.
        if (!Engine::JsonDocument::Parse(e.Result, json, &error) || !json.is_object()) {
            self.EndFetchGdprRoutineWithFailure(error.empty() ? "the answer is not a JSON object" : error);
            return;
        }
        // Exceptions from reading the fields end in the catch below and count as a failed lookup.
        try {
            Area area = S().CurrentArea;
            std::string areaLine;
            if (method == Config::GeoLocationDetectionURL::Google) {
                self.Logger().Info("Request Finished (" + e.Result + ")");
                const bool eea = json.at("is_request_in_eea_or_unknown").get<bool>();
                // The field also covers an unknown region, so a player whose region could not be
                // determined is treated as being in the EEA.
                area = eea ? Area::EuropeEconomicArea : Area::Safe;
                areaLine = eea ? "Current Area is EEA" : "Current Area is Safe";
            } else if (method == Config::GeoLocationDetectionURL::Engine) {
                self.Logger().Info("Request Finished (" + e.Result + ")");
                // Compared in upper case, so "ccpa" gives California just as "CCPA" does; an
                // identifier other than these two gives Safe.
                const std::string identifier = Upper(json.at("identifier").get<std::string>());
                area = identifier == "GDPR" ? Area::EuropeEconomicArea
                       : identifier == "CCPA" ? Area::California
                                              : Area::Safe;
                areaLine = area == Area::EuropeEconomicArea ? "Current Area is EEA"
                           : area == Area::California       ? "Current Area is California"
                                                            : "Current Area is Safe";
            }
            if (!areaLine.empty()) self.Logger().Info(areaLine);
            // Written only after the answer was read completely. A good answer also clears the
            // failure flag of an earlier lookup.
            S().CurrentArea = area;
            S().GeoLocationFetchingFailed = false;
        } catch (const std::exception& ex) {
            self.EndFetchGdprRoutineWithFailure(ex.what());
        }
    });
    try {
        s.WebClient->Encoding("UTF-8");
        std::string url = config->LookupUrl();
        // Replacement bases take the place of the configured ones, while the path still follows
        // the chosen method.
        if (s.LookupBases)
            url = (method == Config::GeoLocationDetectionURL::Google ? s.LookupBases->first + std::string(Config::kGooglePath)
                                                                     : s.LookupBases->second + std::string(Config::kEnginePath));
        s.WebClient->DownloadStringAsync(url);
    } catch (const std::exception& e) {
        // An exception counts only if the lookup is still open, so a failure already handled by
        // another callback is not reported twice. Settling also removes the two listeners added
        // above.
        if (settle()) EndFetchGdprRoutineWithFailure(std::string("Request error - ") + e.what());
    }
}

// Common end of every failed lookup: the area falls back to Safe, and the flag makes a later
// FinishInitialization report a failure. It does not report by itself, so the flow that started
// the lookup still has to finish.
void DataUsageConsentManager::EndFetchGdprRoutineWithFailure(const std::string& reason) {
    _logger->Error("GDPR fetching failed. Reason: " + reason);
    S().CurrentArea = Area::Safe;
    S().GeoLocationFetchingFailed = true;
    // Needed for the early exits, which fail without calling settle. After settle it changes
    // nothing.
    S().LookupSettled = true;
}

}  // namespace OrvendellGames::DataUsageConsent
