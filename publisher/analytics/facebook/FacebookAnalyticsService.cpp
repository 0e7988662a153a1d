/*
 * Turns analytics calls into Facebook app events and holds them back until the service has
 * started. The typed senders build a Send record with the event, a label and a ready-made
 * description, and pass it to Queue, which delivers it now or registers it for the successful
 * start. Both ways end in the Deliver template, the one place that calls the client. SendCustom
 * skips the record when the service is already started, to avoid building a description that may
 * not be logged.
 */
#include "publisher/analytics/facebook/FacebookAnalyticsService.h"

#include <exception>
#include <type_traits>
#include <utility>
#include <variant>

#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/TimeoutManager.h"

namespace OrvendellGames::QuintrelModule::Services::Facebook {

using Platform::Sdk::AppEventParameters;
using Platform::Sdk::AppEventValue;
using Tinkwell::InitializationResult;
using Utilities::CompositeFormat;

namespace {

const std::string kContext{Tinkwell::Managers::TimeoutManager::InitializationContext};

// The module's values keep their own types at the client.
AppEventValue ToClient(const AnalyticsValue& value) {
    return std::visit([](const auto& v) -> AppEventValue { return v; }, value.Value());
}

}  // namespace

FacebookAnalyticsService::FacebookAnalyticsService()
    : _logger(Utilities::LogManager::GetLogger(std::string(kLoggerName))) {}

std::weak_ptr<FacebookAnalyticsService> FacebookAnalyticsService::Self() {
    return std::static_pointer_cast<FacebookAnalyticsService>(Weak().lock());
}

void FacebookAnalyticsService::RegisterToModule() { Quintrel::RegisterService(Self().lock()); }

void FacebookAnalyticsService::Initialize(SetResult setResult) {
    _resultCallback = std::move(setResult);
    // Decided once and passed along to the bridge callback, so the time-out is stopped only if
    // this start began it. With no bridge it is true, since the time-out is then the only thing
    // that can end the wait.
    const bool listening = !_bridge || !_bridge->Ready();
    if (listening) StartTimeout(kContext, true);
    if (!_bridge) {
        Logger().Error("There is no OVFacebookBridge to wait for; the start can only time out");
        return;
    }
    auto weak = Self();
    _bridge->WhenInitialized([weak, listening] {
        if (auto self = weak.lock()) self->OnBridgeInitialized(listening);
    });
}

void FacebookAnalyticsService::OnBridgeInitialized(bool listening) {
    if (listening) StopTimeout(kContext);
    _resultCallback(InitializationResult::Initialized);
}

// Takes the record by value, since a send made before the start must outlive the caller's
// arguments.
void FacebookAnalyticsService::Queue(Send send) {
    if (Ready()) {
        Deliver(send);
        return;
    }
    auto weak = Self();
    // Copied before the record is moved into the lambda. The order in which call arguments are
    // evaluated is not fixed, so reading send.Operation inside the call could find an already
    // emptied string.
    const std::string operation = send.Operation;
    WhenInitialized(
        [weak, send = std::move(send)] {
            if (auto self = weak.lock()) self->Deliver(send);
        },
        operation);
}

template <class Describe>
void FacebookAnalyticsService::Deliver(std::string_view operation, const std::string& name,
                                       std::optional<float> valueToSum, const AppEventParameters& parameters,
                                       const std::string& label, const Describe& describe) {
    // A client exception ends here and does not reach the game code that sent the event. The
    // return in the handler also keeps the debug line from reporting an event that was not logged.
    try {
        Platform::Sdk::Facebook::Instance().LogAppEvent(name, valueToSum, parameters);
    } catch (...) {
        // The one attempt: a refused event is not queued again.
        Logger().Error(std::string(operation) + " could not log " + label + "; the event is dropped",
                       std::current_exception());
        return;
    }
    if (Logger().IsDebugEnabled()) Logger().Debug(std::string(operation) + " (" + label + "\n" + describe() + ")");
}

// Unpacks a stored record for the template; its description was built at the time of the call, so
// the lambda just returns a reference to it.
void FacebookAnalyticsService::Deliver(const Send& send) {
    Deliver(send.Operation, send.Event.Name, send.Event.ValueToSum, send.Event.Parameters, send.Label,
            [&send]() -> const std::string& { return send.Description; });
}

void FacebookAnalyticsService::SendCustom(const std::string& eventName, EventParameters parameters) {
    SendCustom(eventName, std::nullopt, parameters);
}

void FacebookAnalyticsService::SendCustom(const std::string& eventName, std::optional<float> valueToSum,
                                          EventParameters parameters) {
    // The parameters are copied into the client's own list, in their order, for both paths below.
    // A null set leaves the list empty, and the event is still sent.
    AppEventParameters copied;
    if (parameters) {
        copied.reserve(parameters->Count());
        for (const auto& [key, value] : *parameters) copied.emplace_back(key, ToClient(value));
    }
    // Captures by reference, which holds because it runs only before this function returns: inside
    // Deliver, or at once to fill the queued record. It reads the caller's parameters, not the
    // copy, so moving the copy away does not affect it. With no value and no parameters the text
    // is just "Parameters:".
    const auto describe = [&] {
        std::string description = "Parameters:";
        if (valueToSum) description += " Value to sum (" + CompositeFormat::ToText(*valueToSum) + ")";
        if (parameters)
            for (const auto& [key, value] : *parameters) description += "\n" + key + ": " + value.ToString();
        return description;
    };
    // Started: logged from the caller's name, described only when the debug line is written. A
    // queued send keeps its description for the level at delivery.
    if (Ready()) {
        Deliver("SendCustom", eventName, valueToSum, copied, eventName, describe);
        return;
    }
    Queue({"SendCustom", {eventName, valueToSum, std::move(copied)}, eventName, describe()});
}

void FacebookAnalyticsService::SendAchievedLevel(const std::string& level) {
    Queue({"SendAchievedLevel",
           {"fb_mobile_level_achieved", std::nullopt, {{"fb_level", level}}},
           "AchievedLevel",
           "Parameters:\nfb_level: " + level});
}

void FacebookAnalyticsService::SendCompletedRegistration(const std::string& registrationMethod) {
    Queue({"SendCompletedRegistration",
           {"fb_mobile_complete_registration", std::nullopt, {{"fb_registration_method", registrationMethod}}},
           "CompletedRegistration",
           "Parameters:\nfb_registration_method: " + registrationMethod});
}

// The client gets the success flag as the integer 1 or 0, while the description formats the bool
// itself, so the two can read differently.
void FacebookAnalyticsService::SendCompletedTutorial(const std::string& contentId, bool success) {
    Queue({"SendCompletedTutorial",
           {"fb_mobile_tutorial_completion",
            std::nullopt,
            {{"fb_content_id", contentId}, {"fb_success", int32_t{success ? 1 : 0}}}},
           "CompletedTutorial",
           "Parameters:\nfb_content_id: " + contentId + "\n" +
               CompositeFormat::Format("{0}: {1}", CompositeFormat::Args("fb_success", success))});
}

// The client takes a float, so the total is narrowed for the event while the description is made
// from the full double. A total of 16777217 is sent as 16777216, the nearest float.
void FacebookAnalyticsService::SendSpentCredits(const std::string& contentId, const std::string& contentType,
                                                double totalValue) {
    Queue({"SendSpentCredits",
           {"fb_mobile_spent_credits",
            static_cast<float>(totalValue),
            {{"fb_content_id", contentId}, {"fb_content_type", contentType}}},
           "SpentCredits",
           "Parameters: Value to sum (" + CompositeFormat::ToText(totalValue) + ")\nfb_content_id: " + contentId +
               "\nfb_content_type: " + contentType});
}

void FacebookAnalyticsService::SendUnlockedAchievement(const std::string& description) {
    Queue({"SendUnlockedAchievement",
           {"fb_mobile_achievement_unlocked", std::nullopt, {{"fb_description", description}}},
           "UnlockedAchievement",
           "Parameters:\nfb_description: " + description});
}

// The amount travels as the event's value to sum, not as a parameter; only the currency is in the
// parameter list.
void FacebookAnalyticsService::SendAdImpression(float value, const std::string& currency) {
    Queue({"SendAdImpression",
           {"AdImpression", value, {{"fb_currency", currency}}},
           "AdImpression",
           "Parameters: AdImpressionValue (" + CompositeFormat::ToText(value) + ")\nfb_currency: " + currency});
}

void RegisterFacebookAnalyticsService() {
    FacebookAnalyticsService::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::QuintrelModule::Services::Facebook
