#pragma once
// Configuration assets by type name: "Config/" followed by T::kConfigName (the class name without
// namespace); null when the app ships none. Main thread.
#include <memory>

#include "engine/data/Resources.h"

namespace OrvendellGames::Tinkwell::Utilities {

class OVUtility {
public:
    template <class T>
    static std::shared_ptr<T> LoadConfig() {
        return Engine::Resources::LoadConfig<T>();
    }
};

}  // namespace OrvendellGames::Tinkwell::Utilities
