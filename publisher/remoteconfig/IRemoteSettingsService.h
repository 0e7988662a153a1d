#pragma once
// What a remote-configuration provider offers the module. A provider is started once, answers
// WhenReady once with its first final result (on the main thread), and then serves values by key:
// converted to the kind asked for, or the module's default (Solvane::DefaultRemoteVariables) when
// it holds none. A null value means "no value". GetValue may throw; the module keeps the old
// cached value then.
#include <string>

#include "publisher/framework/IAsyncInitialize.h"
#include "publisher/remoteconfig/RemoteValue.h"

namespace OrvendellGames::SolvaneModule {

class IRemoteSettingsService : public virtual Tinkwell::IAsyncInitialize {
public:
    virtual void Initialize() = 0;
    virtual bool Ready() const = 0;
    virtual RemoteValue GetValue(RemoteFieldType type, const std::string& key) = 0;
};

}  // namespace OrvendellGames::SolvaneModule
