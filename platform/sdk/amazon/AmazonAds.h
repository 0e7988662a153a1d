#pragma once
// The header-bidding client (Amazon Publisher Services), as far as its users call it: its start
// with an application id and settings, and video bid requests that answer a handler with a bid
// response or a bid error. Both carry a native object, which the caller hands on to the mediation
// client as it is.
//
// The control side picks each request's answer through the kit's plans, keyed "LoadVideoAd" (or
// "LoadBannerAd" for a banner bid) and the slot id: success answers the response (data {"bid": ...} joins its native object), Fail the
// error (the plan's error as its code, its message), Never nothing. Handlers come on the plan's
// thread, or inside LoadAd for Inline plans.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

enum class AmazonMraidPolicy { AUTO_DETECT = 0, MOPUB = 1, DFP = 2, CUSTOM = 3, NONE = 4 };
enum class AmazonMediationNetwork { OTHER = 0, MAX = 5 };

struct AmazonAdNetworkInfo {
    AmazonMediationNetwork Network = AmazonMediationNetwork::OTHER;
};

struct AmazonAdResponse {
    nlohmann::json NativeResponse = nlohmann::json::object();
};

struct AmazonAdError {
    std::string Code;
    std::string Message;
    nlohmann::json NativeError = nlohmann::json::object();
};

class AmazonAds;

// One bid request; keep it until it has answered (the client holds it while it runs). A request
// whose fetching was stopped never answers.
class AmazonAdRequest : public std::enable_shared_from_this<AmazonAdRequest> {
public:
    virtual ~AmazonAdRequest() = default;

    void OnSuccess(std::function<void(const AmazonAdResponse&)> handler);
    void OnFailure(std::function<void(const AmazonAdError&)> handler);
    void LoadAd();
    void StopFetching();
    bool Stopped() const { return _stopped.load(); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& SlotId() const { return _slotId; }
    const AmazonAdNetworkInfo& Network() const { return _network; }

protected:
    AmazonAdRequest(const char* call, int width, int height, std::string slotId, AmazonAdNetworkInfo network);

private:
    const char* _call;  // the recorded call and its plan
    int _width;
    int _height;
    std::string _slotId;
    AmazonAdNetworkInfo _network;
    std::atomic<bool> _stopped{false};
    std::function<void(const AmazonAdResponse&)> _onSuccess;
    std::function<void(const AmazonAdError&)> _onFailure;
};

// A full-screen bid: call and plan "LoadVideoAd".
class AmazonVideoAdRequest : public AmazonAdRequest {
public:
    AmazonVideoAdRequest(int width, int height, std::string slotId, AmazonAdNetworkInfo network)
        : AmazonAdRequest("LoadVideoAd", width, height, std::move(slotId), network) {}
};

// A banner bid: call and plan "LoadBannerAd".
class AmazonBannerAdRequest : public AmazonAdRequest {
public:
    AmazonBannerAdRequest(int width, int height, std::string slotId, AmazonAdNetworkInfo network)
        : AmazonAdRequest("LoadBannerAd", width, height, std::move(slotId), network) {}
};

class AmazonAds : public StandIn {
public:
    static constexpr const char* kClientName = "AmazonAds";

    static AmazonAds& Instance();
    AmazonAds();

    void Initialize(const std::string& appId);
    bool IsInitialized() const;
    void EnableTesting(bool enabled);
    void EnableLogging(bool enabled);
    void UseGeoLocation(bool enabled);
    void SetMRAIDPolicy(AmazonMraidPolicy policy);
    void SetMRAIDSupportedVersions(const std::vector<std::string>& versions);

    static std::shared_ptr<AmazonVideoAdRequest> CreateVideoAdRequest(int width, int height, const std::string& slotId,
                                                                      const AmazonAdNetworkInfo& network);
    static std::shared_ptr<AmazonBannerAdRequest> CreateBannerAdRequest(int width, int height,
                                                                        const std::string& slotId,
                                                                        const AmazonAdNetworkInfo& network);

protected:
    void OnReset() override;

private:
    friend class AmazonAdRequest;
    void Load(const char* call, const std::shared_ptr<AmazonAdRequest>& request,
              std::function<void(const AmazonAdResponse&)> onSuccess,
              std::function<void(const AmazonAdError&)> onFailure);

    mutable std::mutex _mutex;
    bool _initialized = false;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterAmazonAdsStandIn();

}  // namespace Platform::Sdk
