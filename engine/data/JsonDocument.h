#pragma once
// JSON documents over Reflect (nlohmann/json, insertion-ordered).
//
// Writing: compact text, fields in declaration order. bool -> true/false; integers and floats
// -> numbers (floats as their shortest decimal; NaN and infinities -> null); enums -> their
// integer; std::string -> string; DateTime -> ISO 8601 text (DateTime::ToIsoString); TimeSpan ->
// integer ticks; Vector2/3/4, Quaternion -> {"x","y"[,"z"[,"w"]]}; Vector2Int -> {"x","y"};
// Color -> {"r","g","b","a"}; Rect -> {"x","y","width","height"}; std::vector -> array;
// Dictionary -> object in insertion order (integer and enum keys as decimal strings);
// std::optional -> null or the value; records (types with Reflect) -> objects; asset references
// (std::shared_ptr<T>, T an Asset) -> their resource path, or null; object references (Ref<T>) ->
// null (prefabs map them to local ids through JsonObjectLinks).
//
// Reading: members by name; unknown members are ignored; a repeated key keeps its first place and
// takes its last value; missing members keep the value they had
// (FromJson reads into a fresh T, so that is the default). An explicit null reads as empty for a
// list, a map or a string, resets an optional, and leaves a float or double (the form of NaN
// and the infinities), a record or an object reference as it is. Enums also accept their name
// (PQ_ENUM_NAMES); DateTime also accepts integer ticks. Any other type mismatch (a number for a
// string, a float for an integer, an integer out of the field's range, a bad map key) is an
// error, and so is malformed text. An asset path that names no asset is logged and leaves the
// field empty. On any error the target is left untouched.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonReader.h"
#include "engine/data/JsonWriter.h"

namespace Engine {

class JsonDocument {
public:
    JsonDocument() = delete;

    // Parses text; false with the parser's message in error for malformed text.
    static bool Parse(std::string_view text, Json& out, std::string* error = nullptr);
    // Compact text; invalid UTF-8 in strings is replaced, never thrown.
    static std::string Dump(const Json& json);

    template <class T>
    static Json ToJsonValue(const T& value, const JsonObjectLinks* links = nullptr) {
        JsonWriter writer(links);
        // Writing never changes the value; Reflect just takes a mutable reference.
        return writer.Write(const_cast<T&>(value));
    }
    template <class T>
    static std::string ToJson(const T& value) {
        return Dump(ToJsonValue(value));
    }

    // Reads into a fresh T and moves it into out on success only.
    template <class T>
    static bool FromJsonValue(const Json& json, T& out, std::string* error = nullptr) {
        T fresh{};
        if (!ReadInto(json, fresh, error)) return false;
        out = std::move(fresh);
        return true;
    }
    template <class T>
    static bool FromJson(std::string_view text, T& out, std::string* error = nullptr) {
        Json json;
        return Parse(text, json, error) && FromJsonValue(json, out, error);
    }
    // Reads over a copy of out, so members missing from the text keep out's values.
    template <class T>
    static bool FromJsonOverwrite(std::string_view text, T& out, std::string* error = nullptr) {
        Json json;
        if (!Parse(text, json, error)) return false;
        T copy = out;
        if (!ReadInto(json, copy, error)) return false;
        out = std::move(copy);
        return true;
    }

    // Straight into the target, for callers that made it fresh themselves (a prefab component).
    template <class T>
    static bool ReadInto(const Json& json, T& target, std::string* error, JsonObjectLinks* links = nullptr) {
        JsonReader reader(links);
        if (reader.Read(json, target)) return true;
        if (error) *error = reader.Error();
        return false;
    }
};

// The engine-utility dictionary form {"m_keys":[...],"m_values":[...]}, keys as plain values.
template <class K, class V>
Json DictionaryToKeyValueJson(const Dictionary<K, V>& dictionary) {
    std::vector<K> keys;
    std::vector<V> values;
    for (const auto& [k, v] : dictionary) {
        keys.push_back(k);
        values.push_back(v);
    }
    Json out = Json::object();
    out["m_keys"] = JsonDocument::ToJsonValue(keys);
    out["m_values"] = JsonDocument::ToJsonValue(values);
    return out;
}

// False (out untouched) for lists of different lengths, a repeated key or a type mismatch.
template <class K, class V>
bool FromKeyValueJson(const Json& json, Dictionary<K, V>& out, std::string* error = nullptr) {
    struct Form {
        std::vector<K> m_keys;
        std::vector<V> m_values;
        void Reflect(Visitor& v) {
            v.Field("m_keys", m_keys);
            v.Field("m_values", m_values);
        }
    };
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (!json.is_object()) return fail(std::string("expected an object, got ") + json.type_name());
    Form form;
    if (!JsonDocument::FromJsonValue(json, form, error)) return false;
    if (form.m_keys.size() != form.m_values.size())
        return fail("m_keys has " + std::to_string(form.m_keys.size()) + " entries but m_values has " +
                    std::to_string(form.m_values.size()));
    Dictionary<K, V> result;
    for (size_t i = 0; i < form.m_keys.size(); ++i)
        if (!result.TryAdd(form.m_keys[i], std::move(form.m_values[i])))
            return fail("m_keys repeats the key at index " + std::to_string(i));
    out = std::move(result);
    return true;
}

}  // namespace Engine
