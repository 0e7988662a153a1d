#pragma once
// Runs a function when the scope ends, also when an exception leaves it.
#include <utility>

namespace OrvendellGames::Tinkwell::detail {

template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : _f(std::move(f)) {}
    ScopeExit(const ScopeExit&) = delete;
    ~ScopeExit() { _f(); }

private:
    F _f;
};

}  // namespace OrvendellGames::Tinkwell::detail
