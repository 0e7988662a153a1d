#include "publisher/remoteconfig/RemoteFields.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

#include "publisher/framework/CompositeFormat.h"

namespace OrvendellGames::SolvaneModule {

namespace {
using Engine::FieldInfo;

bool IsJson(const FieldInfo& f) { return f.Remote->Parser == Engine::RemoteParser::Json; }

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

class Lister final : public Engine::Visitor {
public:
    std::vector<MarkedField> fields;
    bool anyStructured = false;

#define PQ_LIST_SCALAR(T) \
    void Value(const FieldInfo& f, T& v) override { Scalar(f, v); }
    PQ_REMOTE_FIELD_KINDS(PQ_LIST_SCALAR)
#undef PQ_LIST_SCALAR
#define PQ_LIST_OTHER(A) \
    void Value(const FieldInfo& f, A) override { Structured(f); }
    PQ_REMOTE_OTHER_KINDS(PQ_LIST_OTHER)
#undef PQ_LIST_OTHER
    void Value(const FieldInfo& f, Engine::EnumAccess& e) override {
        if (!f.Remote) return;
        if (IsJson(f)) return Structured(f);
        Push(f, RemoteFieldType::Enum, RemoteValue(static_cast<int32_t>(e.Get())));
    }

private:
    template <class T>
    void Scalar(const FieldInfo& f, T& v) {
        if (!f.Remote) return;
        if (IsJson(f)) return Structured(f);
        Push(f, TypeOf<T>(), RemoteValue(v));
    }
    void Structured(const FieldInfo& f) {
        if (!f.Remote) return;
        anyStructured = true;
        Push(f, RemoteFieldType::Structured, RemoteValue(std::string()));
    }
    void Push(const FieldInfo& f, RemoteFieldType type, RemoteValue value) {
        fields.push_back(MarkedField{fields.size(), std::string(f.Name), *f.Remote, type, std::move(value)});
    }
};

[[noreturn]] void Refuse(const std::string& field, const RemoteValue& value, const char* wanted) {
    throw RemoteAssignError("field " + field + " takes " + wanted + ", not " +
                            Platform::Nrbf::KindName(value.Kind()) + " " + RemoteValueText(value));
}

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

class Assigner final : public Engine::Visitor {
public:
    Assigner(const MarkedField& field, const RemoteValue& value) : _field(field), _value(value) {}
    bool done = false;

#define PQ_ASSIGN_SCALAR(T) \
    void Value(const FieldInfo& f, T& v) override {          \
        if (Hit(f)) Set(v);                                  \
    }
    PQ_REMOTE_FIELD_KINDS(PQ_ASSIGN_SCALAR)
#undef PQ_ASSIGN_SCALAR
#define PQ_ASSIGN_OTHER(A) \
    void Value(const FieldInfo& f, A) override { Hit(f); }
    PQ_REMOTE_OTHER_KINDS(PQ_ASSIGN_OTHER)
#undef PQ_ASSIGN_OTHER
    void Value(const FieldInfo& f, Engine::EnumAccess& e) override {
        if (!Hit(f)) return;
        e.Set(ToInteger<int32_t>(_field.Name, _value, "an enumeration number"));
        done = true;
    }

private:
    bool Hit(const FieldInfo& f) { return f.Remote && _seen++ == _field.Index; }
    template <class T>
    void Set(T& target) {
        const std::string& name = _field.Name;
        if constexpr (std::is_same_v<T, bool>) {
            const bool* b = _value.TryGet<bool>();
            if (!b) Refuse(name, _value, "a bool");
            target = *b;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (_value.IsNull()) target.clear();
            else if (const std::string* s = _value.TryGet<std::string>()) target = *s;
            else Refuse(name, _value, "a string");
        } else if constexpr (std::is_floating_point_v<T>) {
            target = ToFloating<T>(name, _value);
        } else {
            target = ToInteger<T>(name, _value, "an integer");
        }
        done = true;
    }

    const MarkedField& _field;
    const RemoteValue& _value;
    size_t _seen = 0;
};

#undef PQ_REMOTE_FIELD_KINDS
#undef PQ_REMOTE_OTHER_KINDS
}  // namespace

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

std::vector<MarkedField> RemoteFields::List(const RemoteConfigRef& config) {
    Lister lister;
    config.Reflect(lister);
    if (lister.anyStructured) {
        const Engine::Json document = config.ToJson();
        for (auto& field : lister.fields) {
            if (field.Type != RemoteFieldType::Structured) continue;
            auto it = document.is_object() ? document.find(field.Name) : document.end();
            if (document.is_object() && it != document.end()) field.Value = Engine::JsonDocument::Dump(*it);
        }
    }
    return std::move(lister.fields);
}

void RemoteFields::Assign(const RemoteConfigRef& config, const MarkedField& field, const RemoteValue& value) {
    if (field.Type == RemoteFieldType::Structured) {
        if (value.IsNull()) return;
        const std::string* text = value.TryGet<std::string>();
        if (!text) Refuse(field.Name, value, "JSON text");
        if (text->empty()) return;
        Engine::Json members = Engine::Json::object();
        std::string error;
        if (!Engine::JsonDocument::Parse(*text, members[field.Name], &error) || !config.Overwrite(members, &error))
            throw RemoteAssignError("field " + field.Name + ": " + error);
        return;
    }
    Assigner assigner(field, value);
    config.Reflect(assigner);
    if (!assigner.done) throw RemoteAssignError("field " + field.Name + " is no longer in its configuration");
}

}  // namespace OrvendellGames::SolvaneModule
