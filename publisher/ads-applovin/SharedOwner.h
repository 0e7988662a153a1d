#pragma once
// Ad objects hand themselves to the client's callbacks, weakly: one that no shared_ptr owns
// fails its start with a clear error, before anything is started, instead of std::bad_weak_ptr.
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "publisher/framework/TypeName.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

// The owner of self; std::logic_error naming its class when there is none.
template <class T>
std::shared_ptr<T> SharedOwner(std::weak_ptr<T> self, const std::type_info& type) {
    std::shared_ptr<T> owner = self.lock();
    if (!owner) throw std::logic_error(Utilities::TypeName::Of(type) + ": must be owned by a shared_ptr");
    return owner;
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
