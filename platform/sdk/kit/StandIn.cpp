/*
 * Turns an answer plan into a callback that runs inside the call, on the main thread or on a
 * worker, or not at all. Answer gets the plan from AnswerFor, and AnswerWith chooses the route.
 * Queued and delayed answers carry the generation read when they were asked for, and RunIfCurrent
 * drops them once StopAnswers has raised it. Neither the plan mutex nor the one in _shared is held
 * while a callback runs, so a callback may ask for another answer.
 */
#include "platform/sdk/kit/StandIn.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "platform/sdk/kit/SimulationFile.h"

namespace Platform::Sdk {

// The worker error handler copies _clientName while _workers is built, so _clientName must be
// declared before _workers: members are built in declaration order, not in the order of this list.
StandIn::StandIn(std::string clientName)
    : _clientName(std::move(clientName)), _workers([client = _clientName](const std::string& what) {
          Engine::Log::Error(client + " stand-in: a worker callback threw: " + what);
      }) {
    _registryToken = StandInRegistry::Add(
        {_clientName, [this] { Reset(); }, [this](const std::string& folder) { return LoadSimulation(folder); },
         [this] { return _workers.Running(); }});
}

StandIn::~StandIn() {
    // The registry's functions hold this, so the entry goes first; then the workers are joined
    // before the members they use are destroyed.
    StandInRegistry::Remove(_registryToken);
    StopAnswers();
}

void StandIn::SetAnswer(const AnswerKey& key, AnswerPlan plan) {
    std::lock_guard lock(_planMutex);
    _plans[key] = std::move(plan);
}

void StandIn::SetDefaultAnswer(AnswerPlan plan) {
    std::lock_guard lock(_planMutex);
    _default = std::move(plan);
}

// Looks for the unit's plan, then the call's, then the default. With plans for Load and for Load
// on "rewarded-1", another unit gets the Load plan and a call named Show gets the default. The
// result is a copy, so a later SetAnswer does not change an answer under way.
AnswerPlan StandIn::AnswerFor(const std::string& call, const std::string& unit) const {
    std::lock_guard lock(_planMutex);
    if (!unit.empty())
        if (auto it = _plans.find({call, unit}); it != _plans.end()) return it->second;
    auto it = _plans.find({call});
    return it == _plans.end() ? _default : it->second;
}

bool StandIn::LoadSimulation(const std::string& folder) {
    std::string path = (std::filesystem::path(folder) / (_clientName + ".json")).string();
    // A missing file counts as success and leaves the plans as they are.
    if (!SimulationFile::Exists(path)) return true;
    return LoadSimulationFile(path);
}

bool StandIn::LoadSimulationFile(const std::string& path) {
    AnswerPlans plans;
    std::string error;
    if (!SimulationFile::Load(path, plans, error)) {
        Engine::Log::Error(_clientName + " stand-in: " + error + "; keeping the current answers");
        return false;
    }
    std::lock_guard lock(_planMutex);
    // Merges by key: plans from the file replace those with the same call and unit, and the rest
    // stay.
    for (auto& [key, plan] : plans) _plans[key] = std::move(plan);
    return true;
}

void StandIn::Reset() {
    StopAnswers();
    // StopAnswers has cancelled the old source, so timers added from now on need a new one.
    _timers = Engine::MakeCancellationSource();
    {
        std::lock_guard lock(_planMutex);
        _plans.clear();
        _default = AnswerPlan{};
    }
    _calls.Clear();
    OnReset();
}

void StandIn::Record(std::string name, std::vector<std::pair<std::string, std::string>> args, std::string line) {
    _calls.Record(std::move(name), std::move(args), std::move(line));
}

void StandIn::Answer(const std::string& call, std::function<void()> onSuccess,
                     std::function<void(const Failure&)> onFailure) {
    Answer(
        call, {},
        [onSuccess = std::move(onSuccess)](const nlohmann::json&) {
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

void StandIn::Answer(const std::string& call, const std::string& unit,
                     std::function<void(const nlohmann::json&)> onSuccess,
                     std::function<void(const Failure&)> onFailure) {
    AnswerWith(AnswerFor(call, unit), std::move(onSuccess), std::move(onFailure));
}

void StandIn::AnswerWithin(const std::string& call, const std::string& unit, double seconds,
                           std::function<void(const nlohmann::json&)> onSuccess,
                           std::function<void(const Failure&)> onFailure, std::function<void()> onTimeout) {
    // Written as a negated test so that NaN, like zero and negative values, means no time-out.
    if (!(seconds > 0)) return Answer(call, unit, std::move(onSuccess), std::move(onFailure));
    // Whichever comes first, the plan's answer or the time-out, is the only one heard.
    auto settled = std::make_shared<std::atomic<bool>>(false);
    // Read before the ask, so a Reset made from an inline callback or another thread also voids
    // the time-out.
    uint64_t generation;
    {
        std::lock_guard lock(_shared->Mutex);
        generation = _shared->Generation;
    }
    Answer(
        call, unit,
        [settled, onSuccess = std::move(onSuccess)](const nlohmann::json& data) {
            // The exchange lets one caller through. With an answer planned after 5 seconds and a
            // time-out of 3, the time-out sets the flag and the later answer is dropped; a null
            // callback uses up the turn as well.
            if (!settled->exchange(true) && onSuccess) onSuccess(data);
        },
        [settled, onFailure = std::move(onFailure)](const Failure& failure) {
            if (!settled->exchange(true) && onFailure) onFailure(failure);
        });
    if (settled->load()) return;  // answered inside the call
    DeliverAfterFrames(generation, seconds, [settled, onTimeout = std::move(onTimeout)] {
        if (!settled->exchange(true) && onTimeout) onTimeout();
    });
}

void StandIn::AnswerWith(AnswerPlan plan, std::function<void(const nlohmann::json&)> onSuccess,
                         std::function<void(const Failure&)> onFailure) {
    if (plan.Mode == AnswerMode::Never) return;
    // Inline succeeds at once on the asking thread and ignores the plan's seconds, clock and
    // thread.
    if (plan.Mode == AnswerMode::Inline) {
        if (onSuccess) onSuccess(plan.Data);
        return;
    }
    uint64_t generation;
    {
        std::lock_guard lock(_shared->Mutex);
        generation = _shared->Generation;
    }
    std::function<void()> deliver;
    if (plan.Mode == AnswerMode::Fail) {
        Failure failure{plan.Error, plan.Message, std::move(plan.Data)};
        deliver = [onFailure = std::move(onFailure), failure = std::move(failure)] {
            if (onFailure) onFailure(failure);
        };
    } else {
        deliver = [onSuccess = std::move(onSuccess), data = std::move(plan.Data)] {
            if (onSuccess) onSuccess(data);
        };
    }
    // Immediate ignores Seconds, while Fail keeps it, so a Fail plan with 2 seconds fails after 2
    // seconds.
    double delay = plan.Mode == AnswerMode::Immediate ? 0 : plan.Seconds;
    bool onWorker = plan.Thread == AnswerThread::Worker;

    if (delay > 0 && plan.Clock == AnswerClock::Real) {
        // Wall time is waited out on a worker, which then answers itself or hands over to the frame.
        std::weak_ptr<Shared> weak = _shared;
        SpawnWorker([this, weak, generation, delay, onWorker, deliver = std::move(deliver)]() mutable {
            // The strong reference keeps the mutex and the condition alive for the whole wait.
            auto shared = weak.lock();
            if (!shared) return;
            {
                std::unique_lock lock(shared->Mutex);
                auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(delay);
                // A true result means the generation changed during the wait, so the answer is
                // void; false means the full delay has passed.
                if (shared->Wake.wait_until(lock, until, [&] { return shared->Generation != generation; })) return;
            }
            if (onWorker)
                RunIfCurrent(weak, generation, deliver);
            else
                DeliverOnMain(generation, std::move(deliver));
        });
        return;
    }
    std::function<void()> arrive;
    if (onWorker) {
        std::weak_ptr<Shared> weak = _shared;
        // For a simulated delay this runs on the main thread when the timer fires, and the worker
        // starts then, so no thread sits waiting for frames.
        arrive = [this, weak, generation, deliver = std::move(deliver)]() mutable {
            SpawnWorker([weak, generation, deliver = std::move(deliver)] { RunIfCurrent(weak, generation, deliver); });
        };
    } else {
        arrive = std::move(deliver);
    }
    if (delay > 0)
        DeliverAfterFrames(generation, delay, std::move(arrive));
    else if (onWorker)
        arrive();
    else
        DeliverOnMain(generation, std::move(arrive));
}

// Releases the mutex before it runs fn, because fn may ask for another answer, which locks it
// again. A function that has already started is not stopped by a new generation.
void StandIn::RunIfCurrent(const std::weak_ptr<Shared>& weak, uint64_t generation, const std::function<void()>& fn) {
    auto shared = weak.lock();
    if (!shared) return;
    {
        std::lock_guard lock(shared->Mutex);
        if (shared->Generation != generation) return;
    }
    fn();
}

void StandIn::DeliverOnMain(uint64_t generation, std::function<void()> fn) {
    std::weak_ptr<Shared> weak = _shared;
    Engine::MainThreadQueue::Post([weak, generation, fn = std::move(fn)] { RunIfCurrent(weak, generation, fn); });
}

void StandIn::DeliverAfterFrames(uint64_t generation, double seconds, std::function<void()> fn) {
    if (!Engine::MainThreadQueue::IsMainThread()) {
        // The world's timers are the main thread's: a call from a worker starts its delay there.
        DeliverOnMain(generation, [this, generation, seconds, fn = std::move(fn)] {
            DeliverAfterFrames(generation, seconds, fn);
        });
        return;
    }
    Engine::World* world = Engine::World::Current();
    // Without a world neither the answer nor a time-out that takes this path reaches its callback;
    // the log is the one sign of it.
    if (!world) {
        Engine::Log::Error(_clientName + " stand-in: a simulated delay needs a world; the answer is dropped");
        return;
    }
    std::weak_ptr<Shared> weak = _shared;
    // The token ties the timer to _timers, so StopAnswers can cancel it, and a cancelled timer
    // does nothing.
    world->AddTimer(seconds, Engine::DelayClock::Unscaled, _timers->Token(),
                    [weak, generation, fn = std::move(fn)](bool cancelled) {
                        if (!cancelled) RunIfCurrent(weak, generation, fn);
                    });
}

void StandIn::SpawnWorker(std::function<void()> body) { _workers.Start(std::move(body)); }

// The order matters. The generation rises first, under the mutex the waiting workers use, so none
// of them misses the change; the wake-up then ends their waits early. Without it JoinAll would sit
// out a real delay of 30 seconds in full.
void StandIn::StopAnswers() {
    {
        std::lock_guard lock(_shared->Mutex);
        ++_shared->Generation;
    }
    _shared->Wake.notify_all();
    // A worker callback may answer again and start another worker; JoinAll waits for those too.
    _workers.JoinAll();
    _timers->Cancel();
}

}  // namespace Platform::Sdk
