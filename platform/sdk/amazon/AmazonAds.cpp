/*
 * Lets callers make bid requests, attach handlers and get an answer picked by the plans. The
 * Create methods build a request, its owner sets OnSuccess and OnFailure, and LoadAd hands the
 * request with copies of those handlers to AmazonAds::Load. Load records the call and gives Answer
 * two closures, which add the slot id to the native object before the handler sees it. The
 * request's stop flag, read when the answer comes, silences both closures.
 */
#include "platform/sdk/amazon/AmazonAds.h"

#include <utility>

namespace Platform::Sdk {
namespace {

std::string Flag(bool value) { return value ? "true" : "false"; }

}  // namespace

// call is kept as a bare pointer, so the text has to outlive the request; both subclasses pass a
// string literal.
AmazonAdRequest::AmazonAdRequest(const char* call, int width, int height, std::string slotId,
                                 AmazonAdNetworkInfo network)
    : _call(call), _width(width), _height(height), _slotId(std::move(slotId)), _network(network) {}

void AmazonAdRequest::OnSuccess(std::function<void(const AmazonAdResponse&)> handler) {
    _onSuccess = std::move(handler);
}

void AmazonAdRequest::OnFailure(std::function<void(const AmazonAdError&)> handler) {
    _onFailure = std::move(handler);
}

// shared_from_this needs a shared_ptr owner, which the Create methods provide; on a request
// without one it throws std::bad_weak_ptr. The handlers are copied here, so set them first: one
// set later misses this load.
void AmazonAdRequest::LoadAd() { AmazonAds::Instance().Load(_call, shared_from_this(), _onSuccess, _onFailure); }

void AmazonAdRequest::StopFetching() {
    // Nothing sets the flag back, so a later LoadAd on this request is recorded but reaches no
    // handler.
    _stopped = true;
    AmazonAds::Instance().Record("StopFetching", {{"slotId", _slotId}});
}

AmazonAds& AmazonAds::Instance() {
    static AmazonAds instance;
    return instance;
}

AmazonAds::AmazonAds() : StandIn(kClientName) {}

void AmazonAds::Initialize(const std::string& appId) {
    Record("Initialize", {{"appId", appId}});
    std::lock_guard lock(_mutex);
    _initialized = true;
}

bool AmazonAds::IsInitialized() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

void AmazonAds::EnableTesting(bool enabled) { Record("EnableTesting", {{"enabled", Flag(enabled)}}); }
void AmazonAds::EnableLogging(bool enabled) { Record("EnableLogging", {{"enabled", Flag(enabled)}}); }
void AmazonAds::UseGeoLocation(bool enabled) { Record("UseGeoLocation", {{"enabled", Flag(enabled)}}); }

void AmazonAds::SetMRAIDPolicy(AmazonMraidPolicy policy) {
    Record("SetMRAIDPolicy", {{"policy", std::to_string(static_cast<int>(policy))}});
}

void AmazonAds::SetMRAIDSupportedVersions(const std::vector<std::string>& versions) {
    std::vector<std::pair<std::string, std::string>> args;
    // One pair per version, with the key repeated and the order kept: 2.0 and 3.0 give
    // version=2.0, version=3.0. An empty list records the call without arguments.
    for (const auto& version : versions) args.emplace_back("version", version);
    Record("SetMRAIDSupportedVersions", std::move(args));
}

std::shared_ptr<AmazonVideoAdRequest> AmazonAds::CreateVideoAdRequest(int width, int height, const std::string& slotId,
                                                                      const AmazonAdNetworkInfo& network) {
    return std::make_shared<AmazonVideoAdRequest>(width, height, slotId, network);
}

std::shared_ptr<AmazonBannerAdRequest> AmazonAds::CreateBannerAdRequest(int width, int height,
                                                                        const std::string& slotId,
                                                                        const AmazonAdNetworkInfo& network) {
    return std::make_shared<AmazonBannerAdRequest>(width, height, slotId, network);
}

void AmazonAds::Load(const char* call, const std::shared_ptr<AmazonAdRequest>& request,
                     std::function<void(const AmazonAdResponse&)> onSuccess,
                     std::function<void(const AmazonAdError&)> onFailure) {
    Record(call, {{"slotId", request->SlotId()},
                           {"width", std::to_string(request->Width())},
                           {"height", std::to_string(request->Height())},
                           {"network", std::to_string(static_cast<int>(request->Network().Network))}});
    const std::string slot = request->SlotId();
    // The answer keeps the request alive, as the client does while a request runs.
    Answer(
        call, slot,
        [request, slot, onSuccess = std::move(onSuccess)](const nlohmann::json& data) {
            // Read at answer time, so a StopFetching made after LoadAd still holds the response
            // back.
            if (request->Stopped()) return;
            AmazonAdResponse response;
            response.NativeResponse = data;
            // Written after the copy of data, so the request's slot wins over a slotId in the
            // plan: {"bid": "x"} for slot s1 becomes {"bid": "x", "slotId": "s1"}.
            response.NativeResponse["slotId"] = slot;
            if (onSuccess) onSuccess(response);
        },
        [request, slot, onFailure = std::move(onFailure)](const Failure& f) {
            if (request->Stopped()) return;
            AmazonAdError error{f.Error, f.Message, f.Data};
            error.NativeError["slotId"] = slot;
            error.NativeError["code"] = f.Error;
            if (onFailure) onFailure(error);
        });
}

void AmazonAds::OnReset() {
    std::lock_guard lock(_mutex);
    _initialized = false;
}

void RegisterAmazonAdsStandIn() { AmazonAds::Instance(); }

}  // namespace Platform::Sdk
