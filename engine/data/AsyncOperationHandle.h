#pragma once
// The handle of an addressable operation: a status, a result once it succeeded, the progress, and
// a Completed event raised once on the main thread. Copies share one operation. A routine can
// wait for it (`co_await handle;` polls IsCompleted once per frame).
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

template <class T>
class AsyncOperationHandle {
public:
    // Engine objects are held through a Ref (null once destroyed); assets by shared ownership.
    static constexpr bool kIsObject = std::is_base_of_v<Object, T>;
    using ResultType = std::conditional_t<kIsObject, T*, std::shared_ptr<T>>;
    using Stored = std::conditional_t<kIsObject, Ref<T>, std::shared_ptr<T>>;

    struct State final : AsyncOperation {
        AsyncOperationStatus Status = AsyncOperationStatus::None;
        Stored Value{};
        std::string Error;
        Event<AsyncOperationHandle> CompletedEvent;
    };

    AsyncOperationHandle() = default;
    static AsyncOperationHandle Create() { return AsyncOperationHandle(std::make_shared<State>()); }

    bool IsValid() const { return _state != nullptr; }
    AsyncOperationStatus Status() const { return _state ? _state->Status : AsyncOperationStatus::None; }
    bool IsDone() const { return _state && _state->isDone(); }
    bool IsCompleted() const { return IsDone(); }
    float PercentComplete() const { return _state ? _state->progress() : 0.0f; }
    ResultType Result() const {
        if (!_state) return nullptr;
        if constexpr (kIsObject)
            return _state->Value.Get();
        else
            return _state->Value;
    }
    // Why it failed; empty otherwise.
    const std::string& OperationException() const {
        static const std::string none;
        return _state ? _state->Error : none;
    }
    // Throws std::logic_error on a default-constructed handle.
    Event<AsyncOperationHandle>& Completed() { return Checked().CompletedEvent; }
    // Runs at once when already done, otherwise on completion.
    void OnCompleted(std::function<void(AsyncOperationHandle)> callback) {
        if (!callback) return;
        if (IsDone())
            callback(*this);
        else
            Checked().CompletedEvent.Add(std::move(callback));
    }
    std::shared_ptr<AsyncOperation> Operation() const { return _state; }

    // For the producer; a second completion is ignored.
    void Succeed(ResultType value) { Finish(AsyncOperationStatus::Succeeded, Stored(value), {}); }
    void Fail(std::string error) { Finish(AsyncOperationStatus::Failed, Stored{}, std::move(error)); }

private:
    explicit AsyncOperationHandle(std::shared_ptr<State> s) : _state(std::move(s)) {}
    State& Checked() const {
        if (!_state) throw std::logic_error("AsyncOperationHandle: the handle is not valid");
        return *_state;
    }
    void Finish(AsyncOperationStatus status, Stored value, std::string error) {
        State& s = Checked();
        if (s.isDone()) return;
        s.Status = status;
        s.Value = std::move(value);
        s.Error = std::move(error);
        s.Complete();
        s.CompletedEvent.Raise(*this);
    }

    std::shared_ptr<State> _state;
};

}  // namespace Engine
