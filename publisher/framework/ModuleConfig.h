#pragma once
// Base of every module's configuration asset, loaded from "Config/<kConfigName>". Subclasses call
// ModuleConfig::Reflect first in their own Reflect and decide Enabled and InternetRequired.
#include "engine/core/Reflect.h"

namespace OrvendellGames::Tinkwell {

class ModuleConfig {
public:
    virtual ~ModuleConfig() = default;

    // The module starts itself from its load-time hook.
    bool AutoInitialize = false;

    virtual bool Enabled() const = 0;
    virtual void Enabled(bool value) = 0;
    virtual bool InternetRequired() const = 0;

    void Reflect(Engine::Visitor& v) { v.Field("AutoInitialize", AutoInitialize); }
};

}  // namespace OrvendellGames::Tinkwell
