/*
 * Defines scoped enums that classify events and an interface whose senders combine them with text
 * and numbers. Each enum reserves 0 for Undefined, and its names and numbers are listed a second
 * time in the PQ_ENUM_NAMES rows at the end, so both lists have to change together. Values that
 * are not given travel as empty optionals or as an EventParameters without a map, which keeps a
 * real 0 distinct from nothing given.
 */
#pragma once
// A back end of this system without an implementation (only its placeholder answers): design,
// error, resource, ad, progression and impression events. Optional arguments stand for the
// forms with and without them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "publisher/analytics/IAnalyticsService.h"

namespace OrvendellGames::QuintrelModule {

// The enums are scoped, so Undefined can recur in all six and an AdAction cannot be passed where
// an AdType is expected.
enum class AdAction : int32_t { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5, Loaded = 6 };
enum class AdType : int32_t { Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6, AppOpen = 7 };
enum class AdError : int32_t { Undefined = 0, Unknown = 1, Offline = 2, NoFill = 3, InternalError = 4, InvalidRequest = 5, UnableToPrecache = 6 };
// From Debug to Critical the numbers rise with severity, and Undefined sorts below them all.
enum class ErrorSeverity : int32_t { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };
enum class ResourceFlowType : int32_t { Undefined = 0, Source = 1, Sink = 2 };
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class IGameAnalyticsService : public IAnalyticsService {
public:
    // An eventValue of 0.0f counts as given. To pass custom fields without a value, put {} or
    // std::nullopt in the second place.
    virtual void SendDesignEvent(const std::string& eventName, std::optional<float> eventValue = {},
                                 EventParameters customFields = {}) = 0;
    virtual void SendErrorEvent(ErrorSeverity severity, const std::string& message,
                                EventParameters customFields = {}) = 0;
    // The direction travels in flowType, apart from the amount.
    virtual void SendResourceEvent(ResourceFlowType flowType, const std::string& currency, float amount,
                                   const std::string& itemType, const std::string& itemId,
                                   EventParameters customFields = {}) = 0;
    // The duration and the no-ad reason are the forms' alternatives; give at most one.
    virtual void SendAdEvent(AdAction adAction, AdType adType, const std::string& adSdkName,
                             const std::string& adPlacement, std::optional<int64_t> duration = {},
                             std::optional<AdError> noAdReason = {}, EventParameters customFields = {}) = 0;
    // One to three progression strings.
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, const std::vector<std::string>& progressions,
                                      std::optional<int32_t> score = {}, EventParameters customFields = {}) = 0;
    // Unlike the other senders it takes no custom fields, and no currency accompanies the revenue.
    // Five strings precede the revenue and four follow it, so swapped neighbours still compile.
    virtual void SendImpressionEvent(const std::string& adUnitId, const std::string& adUnitFormat,
                                     const std::string& networkName, const std::string& placement,
                                     const std::string& creativeId, double revenue, const std::string& countryCode,
                                     const std::string& sdkName, const std::string& sdkVersion,
                                     const std::string& rawData) = 0;
};

}  // namespace OrvendellGames::QuintrelModule

// These rows stand outside the namespace, hence the full names. A new enumerator, say an AdAction
// with value 7, needs its own row here as well.
PQ_ENUM_NAMES(OrvendellGames::QuintrelModule::AdAction, {"Undefined", 0}, {"Clicked", 1}, {"Show", 2}, {"FailedShow", 3},
              {"RewardReceived", 4}, {"Request", 5}, {"Loaded", 6});
PQ_ENUM_NAMES(OrvendellGames::QuintrelModule::AdType, {"Undefined", 0}, {"Video", 1}, {"RewardedVideo", 2}, {"Playable", 3},
              {"Interstitial", 4}, {"OfferWall", 5}, {"Banner", 6}, {"AppOpen", 7});
PQ_ENUM_NAMES(OrvendellGames::QuintrelModule::AdError, {"Undefined", 0}, {"Unknown", 1}, {"Offline", 2}, {"NoFill", 3},
              {"InternalError", 4}, {"InvalidRequest", 5}, {"UnableToPrecache", 6});
PQ_ENUM_NAMES(OrvendellGames::QuintrelModule::ErrorSeverity, {"Undefined", 0}, {"Debug", 1}, {"Info", 2}, {"Warning", 3},
              {"Error", 4}, {"Critical", 5});
PQ_ENUM_NAMES(OrvendellGames::QuintrelModule::ResourceFlowType, {"Undefined", 0}, {"Source", 1}, {"Sink", 2});
PQ_ENUM_NAMES(OrvendellGames::QuintrelModule::ProgressionStatus, {"Undefined", 0}, {"Start", 1}, {"Complete", 2}, {"Fail", 3});
