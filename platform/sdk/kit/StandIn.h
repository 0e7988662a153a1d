#pragma once
// The base of every outside-client stand-in: per-call answer plans set by a test or loaded from
// the desktop build's simulation file, a record of calls, and the delivery of answers on the main
// thread (through the frame) or on a worker thread (so tests see whether a module marshals back).
//
// A client method records its call and hands its callbacks to Answer:
//     void Load(std::string unit, Callback done, ErrorCallback failed) {
//         Record("Load", {{"unit", unit}});
//         Answer("Load", unit, [done](const nlohmann::json& data) { done(data.value("revenue", 0.0)); },
//                [failed](const Failure& f) { failed(f.Error); });
//     }
//
// Every live stand-in joins the StandInRegistry, so a test fixture can reset them all.
//
// Main thread only: the control side, Reset and destruction. Answer and Record may be called from
// any thread. Answers still pending at Reset or destruction are dropped, never delivered; worker
// threads are joined there, so a worker callback must not wait for the main thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/WorkerThreads.h"
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "platform/sdk/kit/AnswerPlan.h"
#include "platform/sdk/kit/CallLog.h"
#include "platform/sdk/kit/StandInRegistry.h"

namespace Platform::Sdk {

class StandIn {
public:
    explicit StandIn(std::string clientName);
    virtual ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    const std::string& ClientName() const { return _clientName; }
    CallLog& Calls() { return _calls; }
    const CallLog& Calls() const { return _calls; }

    // Control side. A call on a unit without a plan of its own uses the call's plan; a call without
    // one uses the default (Immediate, main thread).
    void SetAnswer(const AnswerKey& key, AnswerPlan plan);
    void SetDefaultAnswer(AnswerPlan plan);
    AnswerPlan AnswerFor(const std::string& call, const std::string& unit = {}) const;

    // Loads `<folder>/<ClientName>.json`. A missing file keeps the current plans and is no error;
    // a bad one is logged, keeps the current plans and returns false.
    bool LoadSimulation(const std::string& folder);
    bool LoadSimulationFile(const std::string& path);

    // Back to a fresh stand-in: pending answers dropped, workers joined, plans and calls cleared.
    void Reset();

protected:
    struct Failure {
        std::string Error;
        std::string Message;
        nlohmann::json Data;
    };

    void Record(std::string name, std::vector<std::pair<std::string, std::string>> args = {}, std::string line = {});
    // Applies the plan of `call` on `unit` (empty for clients without units): onSuccess with the
    // plan's data, or onFailure; inside this call for Inline, else later; or nothing for Never.
    void Answer(const std::string& call, const std::string& unit, std::function<void(const nlohmann::json&)> onSuccess,
                std::function<void(const Failure&)> onFailure = {});
    // The same for callers that take no data.
    void Answer(const std::string& call, std::function<void()> onSuccess,
                std::function<void(const Failure&)> onFailure = {});
    // Answer bounded by a time-out the client is configured with: when neither callback has run
    // `seconds` after the call (on the world's unscaled clock), onTimeout runs on the main thread
    // and the plan's late answer is dropped. No bound when seconds is 0 or less.
    void AnswerWithin(const std::string& call, const std::string& unit, double seconds,
                      std::function<void(const nlohmann::json&)> onSuccess, std::function<void(const Failure&)> onFailure,
                      std::function<void()> onTimeout);
    // Applies a given plan instead of a call's: for callbacks the control side fires (a report the
    // client sends of its own accord), where the test picks the thread and the time.
    void AnswerWith(AnswerPlan plan, std::function<void(const nlohmann::json&)> onSuccess,
                    std::function<void(const Failure&)> onFailure = {});
    // Client state to clear on Reset, after the workers have been joined.
    virtual void OnReset() {}

private:
    struct Shared {
        std::mutex Mutex;
        std::condition_variable Wake;
        uint64_t Generation = 0;
    };
    // Runs fn unless the stand-in was reset or destroyed after `generation` was taken.
    static void RunIfCurrent(const std::weak_ptr<Shared>& shared, uint64_t generation, const std::function<void()>& fn);
    void DeliverOnMain(uint64_t generation, std::function<void()> fn);
    void DeliverAfterFrames(uint64_t generation, double seconds, std::function<void()> fn);
    void SpawnWorker(std::function<void()> body);
    void StopAnswers();

    std::string _clientName;
    CallLog _calls;
    mutable std::mutex _planMutex;
    AnswerPlans _plans;
    AnswerPlan _default;
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    Engine::WorkerThreads _workers;
    std::shared_ptr<Engine::CancellationTokenSource> _timers = Engine::MakeCancellationSource();
    StandInRegistry::Token _registryToken = 0;
};

}  // namespace Platform::Sdk
