#pragma once
// How a stand-in answers one of its calls: at once, after a delay, with a failure, or never; on the
// main thread (through the frame) or on a worker thread.
#include <map>
#include <string>

namespace Platform::Sdk {

enum class AnswerMode { Immediate, AfterDelay, Fail, Never };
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

    static AnswerPlan Immediate(AnswerThread thread = AnswerThread::Main) {
        return {AnswerMode::Immediate, 0, AnswerClock::Simulated, thread, {}, {}};
    }
    static AnswerPlan AfterDelay(double seconds, AnswerClock clock = AnswerClock::Simulated,
                                 AnswerThread thread = AnswerThread::Main) {
        return {AnswerMode::AfterDelay, seconds, clock, thread, {}, {}};
    }
    static AnswerPlan Failure(std::string error, std::string message = {}, AnswerThread thread = AnswerThread::Main) {
        return {AnswerMode::Fail, 0, AnswerClock::Simulated, thread, std::move(error), std::move(message)};
    }
    static AnswerPlan Never() { return {AnswerMode::Never, 0, AnswerClock::Simulated, AnswerThread::Main, {}, {}}; }
};

using AnswerPlans = std::map<std::string, AnswerPlan>;

}  // namespace Platform::Sdk
