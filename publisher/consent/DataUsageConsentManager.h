#pragma once
// The consent gate of start-up and the consent queries. Once per launch it waits for the
// privacy-policy module, starts the registered consent-platform service and runs its flow, or
// shows the default popup and looks the region up over HTTP; then it reports through WhenReady,
// whatever happened, so every module waiting on it goes on. Afterwards consent changes arrive
// only through the service's ConsentUpdated. The public interface is class-level. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "platform/tcf/TcfMap.h"
#include "publisher/consent/Area.h"
#include "publisher/consent/DataUsageConsentConfig.h"
#include "publisher/consent/DataUsageConsentDebugger.h"
#include "publisher/consent/IDataUsageConsentService.h"
#include "publisher/consent/UserAdTrackingState.h"
#include "publisher/consent/UserResponse.h"
#include "publisher/framework/Prerequisite.h"
#include "publisher/framework/Hollin.h"
#include "publisher/framework/IUserResponseHandler.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"

namespace OrvendellGames::DataUsageConsent {

class DataUsageConsentManager
    : public Tinkwell::Module<DataUsageConsentManager, DataUsageConsentConfig, DataUsageConsentDebugger>,
      public virtual Tinkwell::IUserResponseHandler {
public:
    static constexpr std::string_view kTypeName = "DataUsageConsentManager";
    static constexpr const char* kUserConsentKey = "userConsent";
    static constexpr const char* kStoreId = "DataUsageConsentManager";
    static constexpr const char* kTimeoutContext = "DataUsageConsentManager";
    static constexpr float kLookupTimeoutSeconds = 7;

    // What the gate waits for before it starts: the privacy-policy module unless replaced.
    struct Prerequisite {
        std::string Name;
        std::function<bool()> Ready;
        std::function<void(std::function<void(Tinkwell::InitializationResult)>)> WhenReady;
    };
    // Empty puts the privacy-policy module back.
    static void SetPrerequisite(std::optional<Prerequisite> prerequisite);

    using Module::Initialize;
    DataUsageConsentManager();
    Utilities::ILog& Logger() override { return *_logger; }
    double UserResponseDuration() const override { return _userResponseDuration; }
    void AddUserResponseDuration(double seconds) { _userResponseDuration += seconds; }

    static UserResponse UserConsent();
    static void UserConsent(UserResponse response);
    static void SetUserConsent(UserResponse response);

    static Area CurrentArea();
    static bool IsConsentRequiredInThisLocationFromCmp();
    static bool ShouldCollectConsentFromCmp();
    static std::optional<std::string> CountryCode();
    static std::optional<std::string> RegionCode();

    static UserResponse GetConsent(const std::string& templateID);
    static UserResponse GetConsent(int vendorID, const std::vector<int>& purposeIDs);
    static UserResponse GetConsent(uint64_t providerID);

    // The gate of a module that starts once the consent has reported, whatever the result.
    static Tinkwell::ConsentGate Gate();

    static Engine::EventToken AddConsentUpdated(std::function<void()> handler);
    static void RemoveConsentUpdated(Engine::EventToken token);
    // Forwarded to the service; without one nothing is subscribed and the token is empty.
    static Engine::EventToken AddBasicConsentFormClosed(std::function<void()> handler);
    static void RemoveBasicConsentFormClosed(Engine::EventToken token);
    static Engine::EventToken AddAdvancedConsentFormClosed(std::function<void()> handler);
    static void RemoveAdvancedConsentFormClosed(Engine::EventToken token);
    static void ShowBasicConsentForm();
    static void ShowAdvancedConsentForm();

    // Keeps the first service; later ones are ignored.
    static void RegisterService(std::shared_ptr<IDataUsageConsentService<>> service);
    static std::shared_ptr<IDataUsageConsentService<>> Service();
    static void Service(std::shared_ptr<IDataUsageConsentService<>> service);

    // The launch's encrypted store, opened on first use, never saved.
    static HollinModule::Hollin& Hollin();
    static std::string TcString();
    static void TcString(const std::string& value);
    static std::string AcString();
    static void AcString(const std::string& value);
    static ConsentMapType ConsentMap();
    static void ConsentMap(const ConsentMapType& value);

    static const std::optional<Platform::Tcf::TcfMap>& TcfMap();
    static void TcfMap(std::optional<Platform::Tcf::TcfMap> value);
    static const std::optional<std::vector<uint64_t>>& AtpMap();
    static void AtpMap(std::optional<std::vector<uint64_t>> value);

    static bool IsATTRequired();
    static void IsATTRequired(bool value);
    static UserAdTrackingState UserAdTracking();
    static bool PreATTPopupEnabled() { return false; }
    static bool IsConsentStructureBypassed();
    static void IsConsentStructureBypassed(bool value);
    static bool GeoLocationFetchingFailed();

    // Parse the stored strings into TcfMap and AtpMap.
    static void ParseTcString();
    static void ParseAcString();

    // For the desktop build: base addresses that replace the configuration's for both endpoints.
    static void SetLookupBaseUrls(std::string google, std::string engine);
    // Starts a GET of the address (nothing calls it); false for an empty or blank address.
    static bool FetchRequestFromUrl(const std::string& url);

    static void ResetForTests();

protected:
    void Initialize(SetResult setResult) override;

private:
    friend class DataUsageConsentDebugger;

    void ContinueAfterPrerequisite();
    void InitializeService();
    void OnServiceReady(Tinkwell::InitializationResult result);
    void StartCmpFlow();
    void StartDefaultFlow();
    void OpenDefaultPopup(std::function<void()> onDismissed);
    void FinishInitialization();
    void ServiceOnConsentUpdated();
    void FetchGeoLocation();
    void EndFetchGdprRoutineWithFailure(const std::string& reason);

    std::shared_ptr<Utilities::Logger> _logger;
    double _userResponseDuration = 0;
};

}  // namespace OrvendellGames::DataUsageConsent
