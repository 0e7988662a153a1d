#pragma once
// An owner's member on an event at most once, however often it is asked: the old subscription
// goes first. With `listen` false it only goes.
#include "engine/core/Event.h"

namespace PelliquinStudio::Scripts {

template <class T, class... A>
void SubscribeOnce(Engine::Event<A...>& event, T* owner, void (T::*handler)(A...), bool listen) {
    event.Remove(owner, handler);
    if (listen) event.Add(owner, handler);
}

}  // namespace PelliquinStudio::Scripts
