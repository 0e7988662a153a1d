#pragma once
// One lazily created instance of a plain class: class Registry : public Singleton<Registry> {...}.
#include "publisher/framework/LazyInstance.h"

namespace OrvendellGames::Tinkwell {

template <class T>
class Singleton {
public:
    static T& Instance() { return detail::LazyInstance<T>::Get(); }

protected:
    Singleton() = default;
};

}  // namespace OrvendellGames::Tinkwell
