#pragma once
// How a stand-in answers one of its calls: inside the call, at once, after a delay, with a failure,
// or never; on the main thread (through the frame) or on a worker thread. A plan may carry data
// (a JSON object) that the stand-in hands to its callback: a revenue, an error code, a record.
#include <compare>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Platform::Sdk {

// Inline: success inside the asking call, on the asking thread, as some clients do.
enum class AnswerMode { Immediate, Inline, AfterDelay, Fail, Never };
// Simulated: the World's unscaled frame clock. Real: wall time, waited out on a worker.
enum class AnswerClock { Simulated, Real };
enum class AnswerThread { Main, Worker };

struct AnswerPlan {
    AnswerMode Mode = AnswerMode::Immediate;
    // Delay before the answer for AfterDelay, and before the failure for Fail (0 = at once).
    double Seconds = 0;
    AnswerClock Clock = AnswerClock::Simulated;
    AnswerThread Thread = AnswerThread::Main;
    // For Fail: an error code the client understands (an enum name) and a free message.
    std::string Error;
    std::string Message;
    // Handed to the callback, success or failure; always an object (empty when unset).
    nlohmann::json Data = nlohmann::json::object();

    static AnswerPlan Immediate(AnswerThread thread = AnswerThread::Main) {
        AnswerPlan p;
        p.Thread = thread;
        return p;
    }
    static AnswerPlan Inline() {
        AnswerPlan p;
        p.Mode = AnswerMode::Inline;
        return p;
    }
    static AnswerPlan AfterDelay(double seconds, AnswerClock clock = AnswerClock::Simulated,
                                 AnswerThread thread = AnswerThread::Main) {
        AnswerPlan p;
        p.Mode = AnswerMode::AfterDelay;
        p.Seconds = seconds;
        p.Clock = clock;
        p.Thread = thread;
        return p;
    }
    static AnswerPlan Failure(std::string error, std::string message = {}, AnswerThread thread = AnswerThread::Main) {
        AnswerPlan p;
        p.Mode = AnswerMode::Fail;
        p.Thread = thread;
        p.Error = std::move(error);
        p.Message = std::move(message);
        return p;
    }
    static AnswerPlan Never() {
        AnswerPlan p;
        p.Mode = AnswerMode::Never;
        return p;
    }

    // This plan carrying `data`; throws std::invalid_argument unless it is an object.
    AnswerPlan With(nlohmann::json data) const {
        if (!data.is_object()) throw std::invalid_argument("answer data must be a JSON object");
        AnswerPlan p = *this;
        p.Data = std::move(data);
        return p;
    }
};

// A plan is set for a call, or for a call on one unit (an ad unit, a product) of clients that have
// them. An empty Unit is the call's plan for every unit without one of its own.
struct AnswerKey {
    std::string Call;
    std::string Unit;

    AnswerKey(std::string call, std::string unit = {}) : Call(std::move(call)), Unit(std::move(unit)) {}
    AnswerKey(const char* call) : Call(call) {}
    auto operator<=>(const AnswerKey&) const = default;
};

using AnswerPlans = std::map<AnswerKey, AnswerPlan>;

}  // namespace Platform::Sdk
