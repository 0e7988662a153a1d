#pragma once
// A component singleton that starts asynchronously: the first result is raised once to the
// waiters; later results still reach State. The subclass implements Initialize(setResult) and
// writes `using AsyncSingletonBehaviour<T>::Initialize;`.
#include <functional>

#include "publisher/framework/IAsyncInitialize.h"
#include "publisher/framework/ReadySignal.h"
#include "publisher/framework/SingletonBehaviour.h"

namespace OrvendellGames::Tinkwell {

template <class T>
class AsyncSingletonBehaviour : public SingletonBehaviour<T>, public virtual IAsyncInitialize {
public:
    using SetResult = std::function<void(InitializationResult)>;

    // Runs the start work again at every call.
    void Initialize() {
        Engine::Ref<T> self(static_cast<T*>(this));
        Initialize(SetResult([self](InitializationResult r) {
            if (T* s = self.Get()) s->SetState(r);
        }));
    }
    void SetState(InitializationResult result) { _signal.SetState(result); }
    bool IsReady() const { return _signal.IsReady(); }
    Utilities::Subject<InitializationResult>& State() { return _signal.State(); }
    void WhenReady(std::function<void(InitializationResult)> callback) override { _signal.WhenReady(std::move(callback)); }
    void WhenInitialized(std::function<void()> callback) { _signal.WhenInitialized(std::move(callback)); }
    void WhenFailedToInitialize(std::function<void()> callback) { _signal.WhenFailedToInitialize(std::move(callback)); }

protected:
    virtual void Initialize(SetResult setResult) = 0;

private:
    ReadySignal _signal{ReadySignal::Policy::LaterResultsToState};
};

}  // namespace OrvendellGames::Tinkwell
