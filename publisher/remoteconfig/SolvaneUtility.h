#pragma once
// The cache id of a bound field and a field's value in cache form.
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "publisher/remoteconfig/RemoteConfigRef.h"
#include "publisher/remoteconfig/RemoteValue.h"

namespace OrvendellGames::SolvaneModule {

class SolvaneUtility {
public:
    SolvaneUtility() = delete;

    // The key, or "<asset name>_<field name>" when the key is empty or blank.
    static std::string GetCacheId(std::string_view key, std::string_view assetName, std::string_view fieldName);
    // The marked field's value in cache form (an enumeration as a 32-bit integer, a JSON-parsed
    // field as its JSON text, a string as it is); null when the asset has no such marked field.
    static RemoteValue ExtractValue(const RemoteConfigRef& asset, std::string_view fieldName);
};

}  // namespace OrvendellGames::SolvaneModule
