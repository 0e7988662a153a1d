/*
 * Lists the marked fields of a configuration and writes remote values back into them. Lister and
 * Assigner both walk the asset's Reflect: the first numbers the marked fields and captures their
 * values, the second counts the same way to find one field again by its number. A plain field
 * inside the asset skips the second walk, because its address was kept in Direct and SetAs writes
 * there. Enumerations are cached as 32-bit integers unless their mark asks for JSON, lists and
 * records as JSON text, and a value that does not fit ends in a RemoteAssignError.
 */
#include "publisher/remoteconfig/RemoteFields.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/data/JsonDocument.h"
#include "engine/data/JsonReader.h"
#include "engine/data/JsonWriter.h"
#include "publisher/framework/CompositeFormat.h"

namespace OrvendellGames::SolvaneModule {

namespace {
using Engine::FieldInfo;

bool IsJson(const FieldInfo& f) { return f.Remote->Parser == Engine::RemoteParser::Json; }

// One field seen as a record of its own, for the JSON writer and reader.
template <class A>
struct OneField final : Engine::RecordAccess {
    std::string_view name;
    A& access;
    OneField(std::string_view n, A& a) : name(n), access(a) {}
    void Reflect(Engine::Visitor& v) override { v.Value(FieldInfo{name}, access); }
};

// Writes the field as a record with one member and takes that member out, so the result is the
// bare value, such as 5 and not an object holding 5. A member the writer left out gives a null
// Json.
template <class A>
Engine::Json FieldJson(std::string_view name, A& access) {
    OneField<A> one(name, access);
    Engine::JsonWriter writer;
    Engine::Json object = writer.WriteRecord(one);
    auto it = object.find(name);
    return it == object.end() ? Engine::Json() : *it;
}

// String is the answer for whatever is not listed, so a kind added to PQ_REMOTE_FIELD_KINDS needs
// its own line here or it would be typed as a string.
template <class T>
constexpr RemoteFieldType TypeOf() {
    if constexpr (std::is_same_v<T, bool>) return RemoteFieldType::Bool;
    else if constexpr (std::is_same_v<T, int8_t>) return RemoteFieldType::Int8;
    else if constexpr (std::is_same_v<T, uint8_t>) return RemoteFieldType::UInt8;
    else if constexpr (std::is_same_v<T, int16_t>) return RemoteFieldType::Int16;
    else if constexpr (std::is_same_v<T, uint16_t>) return RemoteFieldType::UInt16;
    else if constexpr (std::is_same_v<T, int32_t>) return RemoteFieldType::Int32;
    else if constexpr (std::is_same_v<T, uint32_t>) return RemoteFieldType::UInt32;
    else if constexpr (std::is_same_v<T, int64_t>) return RemoteFieldType::Int64;
    else if constexpr (std::is_same_v<T, uint64_t>) return RemoteFieldType::UInt64;
    else if constexpr (std::is_same_v<T, float>) return RemoteFieldType::Float;
    else if constexpr (std::is_same_v<T, double>) return RemoteFieldType::Double;
    else return RemoteFieldType::String;
}

// One visit per marked field in declaration order; the two visitors below must count alike.
#define PQ_REMOTE_FIELD_KINDS(X)                                                                         \
    X(bool) X(int8_t) X(uint8_t) X(int16_t) X(uint16_t) X(int32_t) X(uint32_t) X(int64_t) X(uint64_t) \
        X(float) X(double) X(std::string)
#define PQ_REMOTE_OTHER_KINDS(X)                                                                              \
    X(Engine::DateTime&) X(Engine::TimeSpan&) X(Engine::Vector2&) X(Engine::Vector3&) X(Engine::Vector4&)     \
        X(Engine::Vector2Int&) X(Engine::Quaternion&) X(Engine::Color&) X(Engine::Rect&)                      \
            X(Engine::ObjectRefAccess&) X(Engine::AssetRefAccess&) X(Engine::RecordAccess&)                   \
                X(Engine::ListAccess&) X(Engine::MapAccess&) X(Engine::NullableAccess&)

// Collects one MarkedField per marked field. Plain kinds go through Scalar and compound ones
// through Structured; a mark with the Json parser sends a plain or enumeration field to Structured
// too.
class Lister final : public Engine::Visitor {
public:
    explicit Lister(const RemoteConfigRef& config) : _config(config) {}
    std::vector<MarkedField> fields;

#define PQ_LIST_SCALAR(T) \
    void Value(const FieldInfo& f, T& v) override { Scalar(f, v); }
    PQ_REMOTE_FIELD_KINDS(PQ_LIST_SCALAR)
#undef PQ_LIST_SCALAR
#define PQ_LIST_OTHER(A) \
    void Value(const FieldInfo& f, A a) override { Structured(f, a); }
    PQ_REMOTE_OTHER_KINDS(PQ_LIST_OTHER)
#undef PQ_LIST_OTHER
    void Value(const FieldInfo& f, Engine::EnumAccess& e) override {
        if (!f.Remote) return;
        if (IsJson(f)) return Structured(f, e);
        // Direct stays null because e is an accessor and not the field's storage, so an assignment
        // has to visit the asset again.
        Push(f, RemoteFieldType::Enum, RemoteValue(static_cast<int32_t>(e.Get())), nullptr);
    }

private:
    template <class T>
    void Scalar(const FieldInfo& f, T& v) {
        if (!f.Remote) return;
        if (IsJson(f)) return Structured(f, v);
        // Reflect may hand out a temporary, whose address would dangle after the visit, so the
        // address is kept when Holds finds it inside the asset.
        Push(f, TypeOf<T>(), RemoteValue(v), _config.Holds(&v) ? &v : nullptr);
    }
    template <class A>
    void Structured(const FieldInfo& f, A& access) {
        if (!f.Remote) return;
        Push(f, RemoteFieldType::Structured, RemoteValue(Engine::JsonDocument::Dump(FieldJson(f.Name, access))), nullptr);
    }
    void Push(const FieldInfo& f, RemoteFieldType type, RemoteValue value, void* direct) {
        // Index is the list's size before the push: when the second and third field of a
        // configuration are marked, they get 0 and 1. Assigner::Hit relies on this numbering.
        fields.push_back(MarkedField{fields.size(), std::string(f.Name), *f.Remote, type, std::move(value), direct});
    }

    const RemoteConfigRef& _config;
};

// noreturn lets the value-returning visitors below end a branch in this call without a return of
// their own.
[[noreturn]] void Refuse(const std::string& field, const RemoteValue& value, const char* wanted) {
    throw RemoteAssignError("field " + field + " takes " + wanted + ", not " +
                            Platform::Nrbf::KindName(value.Kind()) + " " + RemoteValueText(value));
}

// The range check works on the value before the cast: 300 is refused for uint8_t and -1 for
// uint32_t, where a bare cast would give 44 and 4294967295. bool counts as integral in C++ and has
// to be excluded by name, and a floating value is refused even when it is whole.
template <class T>
T ToInteger(const std::string& field, const RemoteValue& value, const char* wanted) {
    return std::visit(
        [&](const auto& v) -> T {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
                if (std::in_range<T>(v)) return static_cast<T>(v);
                throw RemoteAssignError("field " + field + ": " + std::to_string(v) + " is out of range");
            } else {
                Refuse(field, value, wanted);
            }
        },
        value.Raw());
}

// Takes integers as well as floating values. A finite double beyond float's range, such as 1e39,
// is refused, while infinity and NaN pass through. Precision can be lost without an error: the
// integer 16777217 arrives in a float as 16777216.
template <class T>
T ToFloating(const std::string& field, const RemoteValue& value) {
    return std::visit(
        [&](const auto& v) -> T {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                Refuse(field, value, "a number");
            } else if constexpr (std::is_arithmetic_v<V>) {
                if constexpr (std::is_same_v<T, float> && std::is_same_v<V, double>)
                    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
                        throw RemoteAssignError("field " + field + ": " + RemoteValueText(value) + " is out of range");
                return static_cast<T>(v);
            } else {
                Refuse(field, value, "a number");
            }
        },
        value.Raw());
}

// Walks the asset for the one field numbered field.Index and writes it during the visit. It keeps
// references and a pointer, so the field, the value and the JSON must outlive it.
class Assigner final : public Engine::Visitor {
public:
    // A structured field reads the JSON value; any other kind takes the remote value.
    Assigner(const MarkedField& field, const RemoteValue& value, const Engine::Json* json)
        : _field(field), _value(value), _json(json) {}
    // Still false after the walk when that number was not reached; Assign turns this into an
    // error.
    bool done = false;

#define PQ_ASSIGN_SCALAR(T) \
    void Value(const FieldInfo& f, T& v) override {          \
        if (!Hit(f)) return;                                 \
        if (_json) Read(f, v);                               \
        else Set(_field, _value, v);                         \
        done = true;                                         \
    }
    PQ_REMOTE_FIELD_KINDS(PQ_ASSIGN_SCALAR)
#undef PQ_ASSIGN_SCALAR
#define PQ_ASSIGN_OTHER(A)                                   \
    void Value(const FieldInfo& f, A a) override {           \
        if (!Hit(f)) return;                                 \
        if (_json) Read(f, a);                               \
        else Refuse(_field.Name, _value, "JSON text");       \
        done = true;                                         \
    }
    PQ_REMOTE_OTHER_KINDS(PQ_ASSIGN_OTHER)
#undef PQ_ASSIGN_OTHER
    void Value(const FieldInfo& f, Engine::EnumAccess& e) override {
        if (!Hit(f)) return;
        if (_json) Read(f, e);
        else e.Set(ToInteger<int32_t>(_field.Name, _value, "an enumeration number"));
        done = true;
    }

    // The conversion finishes or throws before target is written, so a refused value leaves it
    // alone. Null clears a string but is refused for bools and numbers.
    template <class T>
    static void Set(const MarkedField& field, const RemoteValue& value, T& target) {
        const std::string& name = field.Name;
        if constexpr (std::is_same_v<T, bool>) {
            const bool* b = value.TryGet<bool>();
            if (!b) Refuse(name, value, "a bool");
            target = *b;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (value.IsNull()) target.clear();
            else if (const std::string* s = value.TryGet<std::string>()) target = *s;
            else Refuse(name, value, "a string");
        } else if constexpr (std::is_floating_point_v<T>) {
            target = ToFloating<T>(name, value);
        } else {
            target = ToInteger<T>(name, value, "an integer");
        }
    }

private:
    // The && keeps unmarked fields from advancing _seen, as they have no number in the list
    // either. For Index 1, the first marked field compares 0 and misses, the next compares 1 and
    // hits, and later ones miss.
    bool Hit(const FieldInfo& f) { return f.Remote && _seen++ == _field.Index; }
    // The JSON reader may stop half way through a list or record: the field's own JSON form is
    // read back then, so a failed read leaves it as it was.
    template <class A>
    void Read(const FieldInfo& f, A& access) {
        OneField<A> one(f.Name, access);
        Engine::Json before = Engine::Json::object();
        before[std::string(f.Name)] = FieldJson(f.Name, access);
        Engine::Json members = Engine::Json::object();
        members[std::string(f.Name)] = *_json;
        // A remote JSON null for a list or a map is an empty one, never a list left as it was.
        if constexpr (std::is_same_v<A, Engine::ListAccess>)
            if (_json->is_null()) members[std::string(f.Name)] = Engine::Json::array();
        if constexpr (std::is_same_v<A, Engine::MapAccess>)
            if (_json->is_null()) members[std::string(f.Name)] = Engine::Json::object();
        Engine::JsonReader reader;
        if (reader.ReadRecord(members, one)) return;
        // A second reader does the restore so that the first still holds the error text for the
        // exception.
        Engine::JsonReader restore;
        restore.ReadRecord(before, one);
        throw RemoteAssignError("field " + _field.Name + ": " + reader.Error());
    }

    const MarkedField& _field;
    const RemoteValue& _value;
    const Engine::Json* _json;
    size_t _seen = 0;
};

// The value set into storage of the field's kind: the field's own, or a scratch one when only
// the fit is checked.
void SetAs(const MarkedField& field, const RemoteValue& value, void* storage) {
    // The casts hold because Lister::Scalar sets Type and Direct from the same T.
    switch (field.Type) {
#define PQ_DIRECT(Kind, T)                                                                    \
    case RemoteFieldType::Kind:                                                               \
        if (storage) return Assigner::Set(field, value, *static_cast<T*>(storage));           \
        else {                                                                                \
            T scratch{};                                                                      \
            return Assigner::Set(field, value, scratch);                                      \
        }
        PQ_DIRECT(Bool, bool)
        PQ_DIRECT(Int8, int8_t)
        PQ_DIRECT(UInt8, uint8_t)
        PQ_DIRECT(Int16, int16_t)
        PQ_DIRECT(UInt16, uint16_t)
        PQ_DIRECT(Int32, int32_t)
        PQ_DIRECT(UInt32, uint32_t)
        PQ_DIRECT(Int64, int64_t)
        PQ_DIRECT(UInt64, uint64_t)
        PQ_DIRECT(Float, float)
        PQ_DIRECT(Double, double)
        PQ_DIRECT(String, std::string)
#undef PQ_DIRECT
        case RemoteFieldType::Enum:
            // Enumerations are listed without a Direct address, so a call with storage is not
            // expected and falls through to the throw.
            if (!storage) {
                (void)ToInteger<int32_t>(field.Name, value, "an enumeration number");
                return;
            }
            [[fallthrough]];
        default: throw RemoteAssignError("field " + field.Name + " has no storage of its own");
    }
}

#undef PQ_REMOTE_FIELD_KINDS
#undef PQ_REMOTE_OTHER_KINDS
}  // namespace

// Text for logs and exceptions, not for reading back: a null and the string "null" look the same,
// and a time span shows as its tick count.
std::string RemoteValueText(const RemoteValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return "null";
            else if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_arithmetic_v<V>) return Utilities::CompositeFormat::ToText(v);
            else if constexpr (std::is_same_v<V, Engine::DateTime>) return v.ToIsoString();
            else if constexpr (std::is_same_v<V, Engine::TimeSpan>) return std::to_string(v.Ticks);
            else return "(record)";
        },
        value.Raw());
}

// Plain kinds are read through Direct without a null check, so the caller must see that it is set
// and the asset alive. Other kinds return the value captured at listing.
RemoteValue RemoteFields::ReadDirect(const MarkedField& field) {
    switch (field.Type) {
#define PQ_READ(Kind, T) \
    case RemoteFieldType::Kind: return RemoteValue(*static_cast<const T*>(field.Direct));
        PQ_READ(Bool, bool)
        PQ_READ(Int8, int8_t)
        PQ_READ(UInt8, uint8_t)
        PQ_READ(Int16, int16_t)
        PQ_READ(UInt16, uint16_t)
        PQ_READ(Int32, int32_t)
        PQ_READ(UInt32, uint32_t)
        PQ_READ(Int64, int64_t)
        PQ_READ(UInt64, uint64_t)
        PQ_READ(Float, float)
        PQ_READ(Double, double)
        PQ_READ(String, std::string)
#undef PQ_READ
        default: return field.Value;
    }
}

// An asset that is gone visits nothing and yields an empty list. The move is needed to avoid a
// copy, since a member of a local is not moved on return by itself.
std::vector<MarkedField> RemoteFields::List(const RemoteConfigRef& config) {
    Lister lister(config);
    config.Reflect(lister);
    return std::move(lister.fields);
}

// Runs the same conversion as an assignment but into scratch storage, so RemoteBinder can reject a
// value before it reaches the cache.
void RemoteFields::CheckFits(const MarkedField& field, const RemoteValue& value) {
    if (value.IsNull() || field.Type == RemoteFieldType::Structured) return;
    SetAs(field, value, nullptr);
}

void RemoteFields::Assign(const RemoteConfigRef& config, const MarkedField& field, const RemoteValue& value) {
    // Direct points into the asset's memory, so this check must come before the branch that writes
    // through it.
    if (!config.Alive()) throw RemoteAssignError("field " + field.Name + ": the configuration is gone");
    Engine::Json json;
    if (field.Type == RemoteFieldType::Structured) {
        if (value.IsNull()) return;
        const std::string* text = value.TryGet<std::string>();
        if (!text) Refuse(field.Name, value, "JSON text");
        if (text->empty()) return;
        std::string error;
        if (!Engine::JsonDocument::Parse(*text, json, &error)) throw RemoteAssignError("field " + field.Name + ": " + error);
    } else if (field.Direct) {
        return SetAs(field, value, field.Direct);
    }
    // Reached by structured fields, enumerations and plain fields without a Direct address. A null
    // JSON pointer makes the assigner convert the remote value instead of reading JSON.
    Assigner assigner(field, value, field.Type == RemoteFieldType::Structured ? &json : nullptr);
    config.Reflect(assigner);
    if (!assigner.done) throw RemoteAssignError("field " + field.Name + " is no longer in its configuration");
}

}  // namespace OrvendellGames::SolvaneModule
