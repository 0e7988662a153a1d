/*
 * Works out the cache id that identifies a bound field and looks up a marked field's value by
 * name.
 */
#include "publisher/remoteconfig/SolvaneUtility.h"

#include <algorithm>
#include <cctype>

#include "publisher/remoteconfig/RemoteFields.h"

namespace OrvendellGames::SolvaneModule {

std::string SolvaneUtility::GetCacheId(std::string_view key, std::string_view assetName, std::string_view fieldName) {
    // An empty key counts as blank too, since all_of is true for an empty range. The unsigned char
    // parameter matters because isspace is undefined for negative values. A key of two spaces on
    // asset "Shop", field "price", gives "Shop_price".
    const bool blank = std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (!blank) return std::string(key);
    return std::string(assetName) + "_" + std::string(fieldName);
}

RemoteValue SolvaneUtility::ExtractValue(const RemoteConfigRef& asset, std::string_view fieldName) {
    for (auto& field : RemoteFields::List(asset))
        if (field.Name == fieldName) return std::move(field.Value);
    return {};
}

}  // namespace OrvendellGames::SolvaneModule
