/*
 * Carries values between configuration fields, the defaults, the cache and the providers. Bind
 * lists an asset's marked fields, loads their cached values, registers the results as defaults and
 * keeps a binding per field. Sync walks those bindings, asks the field's provider for a value,
 * stores it in the cache and assigns it to the field. The cache id computed in Bind ties both
 * phases to the same entry, so an asset has to be bound before Sync can reach its fields.
 */
#include "publisher/remoteconfig/RemoteBinder.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/Extensions.h"
#include "publisher/remoteconfig/SolvaneUtility.h"

namespace OrvendellGames::SolvaneModule {

namespace {
using Utilities::CompositeFormat;
using Utilities::Extensions;

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void RemoteBinder::Bind(const RemoteConfigRef& config, Values& defaults, Values& cache) {
    std::vector<MarkedField> fields = RemoteFields::List(config);
    std::vector<std::string> ids;
    ids.reserve(fields.size());
    bool relist = false;
    for (auto& field : fields) {
        ids.push_back(SolvaneUtility::GetCacheId(field.Setting.Key, config.Name(), field.Name));
        // False means the field still holds the value listed above, so there is nothing to read
        // back.
        if (!LoadOrCreateCache(config, field, ids.back(), cache)) continue;
        // The defaults take the values after the cache load.
        if (field.Direct)
            field.Value = RemoteFields::ReadDirect(field);
        else
            relist = true;
    }
    // Fields without a direct address are re-read in one more visit, after all the cache loads.
    // Both lists come from the same Reflect and pair up by position; the double bound covers a
    // shorter second list, as when the asset has gone.
    if (relist) {
        std::vector<MarkedField> loaded = RemoteFields::List(config);
        for (size_t i = 0; i < fields.size() && i < loaded.size(); ++i)
            if (!fields[i].Direct) fields[i].Value = std::move(loaded[i].Value);
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        MarkedField& field = fields[i];
        std::string& id = ids[i];
        // The first value offered under an id stays the default; a later one replaces it when its
        // mark sets UseAsDefault.
        if (!defaults.TryAdd(id, field.Value) && field.Setting.UseAsDefault) *defaults.Find(id) = field.Value;
        if (_log.IsDebugEnabled())
            _log.DebugFormat(
                "Remote variable field \"{0} ({1} - cache id: {2})\" is waiting for configuration with default "
                "value: {3}",
                field.Setting.Key, field.Name, id, RemoteValueText(*defaults.Find(id)));
        // field and id are moved from here, so this has to stay their last use in the loop body.
        _bindings.push_back(Binding{config, std::move(field), std::move(id)});
    }
}

bool RemoteBinder::LoadOrCreateCache(const RemoteConfigRef& config, const MarkedField& field, const std::string& id,
                                     Values& cache) const {
    // A new entry takes the field's own value, so nothing has to be loaded into the field.
    if (cache.TryAdd(id, field.Value)) return false;
    const RemoteValue* entry = cache.Find(id);
    try {
        RemoteValue value = *entry;
        if (value.IsNull() && field.Type == RemoteFieldType::String) value = RemoteValue(std::string());
        if (field.Type == RemoteFieldType::Structured) {
            const std::string* text = value.TryGet<std::string>();
            // Goes to the outer handler, which logs it and puts the field's value in the cache.
            if (!text) throw RemoteAssignError("field " + field.Name + " takes JSON text");
            if (text->empty()) return false;
            try {
                RemoteFields::Assign(config, field, value);
            } catch (const RemoteAssignError&) {
                Extensions::Log(std::current_exception(),
                                CompositeFormat::Format("Couldn't parse {0} : {1}", CompositeFormat::Args(field.Name, *text)));
            }
        } else if (field.Type == RemoteFieldType::Enum && !RemoteFields::IsInt32(value)) {
            // An enumeration entry of another kind is overwritten without a log line: a null or a
            // string under the id gives way to the field's number.
            cache[id] = field.Value;
            return false;
        } else {
            RemoteFields::Assign(config, field, value);
        }
    } catch (...) {
        Extensions::Log(std::current_exception(), "Re-adding " + field.Setting.Key + " to cache");
        cache[id] = field.Value;
    }
    return true;
}

void RemoteBinder::Sync(const ProviderMap& providerMap, const ProviderLookup& providers, Values& cache,
                        bool late) const {
    for (const auto& binding : _bindings) SyncOne(binding, providerMap, providers, cache, late);
}

void RemoteBinder::SyncOne(const Binding& binding, const ProviderMap& providerMap, const ProviderLookup& providers,
                           Values& cache, bool late) const {
    const std::string& key = binding.Field.Setting.Key;
    const std::string* providerName = providerMap.Find(key);
    if (IsBlank(key) || !providerName || IsBlank(*providerName)) {
        _log.ErrorFormat("Remote setting field \"{0}\" doesn't have a provider", key);
        return;
    }
    auto provider = providers(*providerName);
    if (!provider) {
        _log.ErrorFormat("Remote setting field \"{0}\" has an invalid provider! (provider: {1})", key, *providerName);
        return;
    }
    if (_log.IsDebugEnabled())
        _log.DebugFormat(late ? "Remote setting field \"{0}\" is provided by {1} [LATE INITIALIZE - CACHE UPDATE ONLY]"
                              : "Remote setting field \"{0}\" is provided by {1}",
                         key, *providerName);
    // Stays null when the provider throws or its value does not fit, which sends the code below to
    // the older cache entry.
    RemoteValue* value = nullptr;
    try {
        RemoteValue fresh = provider->GetValue(binding.Field.Type, key);
        // A value the field refuses would replace the last good one for the next offline start.
        RemoteFields::CheckFits(binding.Field, fresh);
        // The entry is looked up after both calls that can throw, so a failure there neither
        // changes nor creates one.
        value = &cache[binding.CacheId];
        *value = std::move(fresh);
    } catch (...) {
        Extensions::Log(std::current_exception(), "Couldn't update cache");
    }
    if (late) return;
    // For example, a 300 offered to a UInt8 field is refused by CheckFits, and a 20 cached earlier
    // is assigned instead.
    if (!value) value = cache.Find(binding.CacheId);
    if (!value) return;
    try {
        RemoteFields::Assign(binding.Config, binding.Field, *value);
    } catch (...) {
        if (binding.Field.Type == RemoteFieldType::Structured)
            Extensions::Log(std::current_exception(),
                            CompositeFormat::Format("Couldn't parse {0}: {1}",
                                                    CompositeFormat::Args(binding.Field.Name, RemoteValueText(*value))));
        else
            Extensions::Log(std::current_exception(), "Couldn't set value to config field");
    }
}

}  // namespace OrvendellGames::SolvaneModule
