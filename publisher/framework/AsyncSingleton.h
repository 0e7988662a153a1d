#pragma once
// A lazily created plain singleton that starts asynchronously and reports one first result.
// The subclass implements Initialize(setResult) and writes `using AsyncSingleton<T>::Initialize;`
// so that the public Initialize() stays visible next to it.
#include <functional>

#include "publisher/framework/IAsyncInitialize.h"
#include "publisher/framework/LazyInstance.h"
#include "publisher/framework/ReadySignal.h"

namespace OrvendellGames::Tinkwell {

template <class T>
class AsyncSingleton : public virtual IAsyncInitialize {
public:
    using SetResult = std::function<void(InitializationResult)>;

    static T& Instance() { return detail::LazyInstance<T>::Get(); }

    // Runs the start work again at every call; only the first result counts.
    void Initialize() {
        std::weak_ptr<T> self = detail::LazyInstance<T>::Weak();
        Initialize(SetResult([self](InitializationResult r) {
            if (auto s = self.lock()) s->_signal.SetState(r);
        }));
    }
    bool IsReady() const { return _signal.IsReady(); }
    Utilities::Subject<InitializationResult>& State() { return _signal.State(); }
    void WhenReady(std::function<void(InitializationResult)> callback) override { _signal.WhenReady(std::move(callback)); }

protected:
    AsyncSingleton() = default;
    virtual void Initialize(SetResult setResult) = 0;

private:
    ReadySignal _signal{ReadySignal::Policy::FirstResultOnly};
};

}  // namespace OrvendellGames::Tinkwell
