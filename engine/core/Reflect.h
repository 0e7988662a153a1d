/*
 * Turns a class's single Reflect method into a typed walk that different visitors can follow.
 * Field packs the name and options into a FieldInfo, and Dispatch picks by the field's C++ type,
 * at compile time, a direct Value overload or an adapter that hides the type behind an interface
 * such as ListAccess. Containers, optionals and records call back into the same visitor, so nested
 * data takes the same path. Values travel by reference, so a walk can read or write. Adapters and
 * FieldInfo live on the stack and must not be kept after Value returns.
 */
#pragma once
// Field reflection: every serializable class lists its fields once, in declaration order:
//   void Reflect(Visitor& v) { v.Field("_speed", _speed); v.Field("key", key, RemoteSetting{"key", true}); }
// Visitors (JSON documents, prefabs, the binary serializer, reference remapping, the debug panel,
// remote settings) receive each field through one of the typed Value overloads below.
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/DateTime.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

enum class RemoteParser { None = 0, Json = 1 };

// Binds a configuration field to a remote-configuration key.
struct RemoteSetting {
    std::string Key;
    bool UseAsDefault = false;
    RemoteParser Parser = RemoteParser::None;
};

// The label a debug panel shows for a field.
struct DebugLabel {
    std::string Text;
};

// Borrows everything it points to, so a visitor that needs a name, setting or label later must
// copy it.
struct FieldInfo {
    std::string_view Name;  // empty for list elements and map values
    const RemoteSetting* Remote = nullptr;
    const DebugLabel* Label = nullptr;
    // Map values carry their position here too, and the value inside an optional carries 0.
    size_t Index = 0;  // position of a list element
};

class Visitor;
// A declaration is enough for the type comparison in WantsGameObject. Code that reflects a Ref to
// it needs the full class, because dynamic_cast does.
class GameObject;

// Enum names for text forms: specialize with PQ_ENUM_NAMES(Type, {"A", 0}, {"B", 1}).
template <class E>
struct EnumNames {
    // An enum without a specialization has an empty table, so its text form is its number.
    static const std::vector<std::pair<std::string_view, int64_t>>& Get() {
        static const std::vector<std::pair<std::string_view, int64_t>> none;
        return none;
    }
};
// Use it at global scope, before anything instantiates EnumNames for the type, and end it with a
// semicolon. The table keeps views of the names, so they should be string literals.
#define PQ_ENUM_NAMES(Type, ...)                                                          \
    template <>                                                                           \
    struct Engine::EnumNames<Type> {                                                      \
        static const std::vector<std::pair<std::string_view, int64_t>>& Get() {           \
            static const std::vector<std::pair<std::string_view, int64_t>> names{__VA_ARGS__}; \
            return names;                                                                 \
        }                                                                                 \
    }

template <class E>
std::string EnumToString(E value) {
    // The first match wins, so when two names share a value the one listed first is written. A
    // value with no name becomes decimal text, such as "7".
    for (auto& [n, v] : EnumNames<E>::Get())
        if (v == static_cast<int64_t>(value)) return std::string(n);
    return std::to_string(static_cast<int64_t>(value));
}
template <class E>
bool EnumTryParse(std::string_view text, E& out) {
    // Matches the exact spelling, including case. Decimal text is not parsed, and out stays
    // unchanged on failure.
    for (auto& [n, v] : EnumNames<E>::Get())
        if (n == text) {
            out = static_cast<E>(v);
            return true;
        }
    return false;
}

// Presents any enum as an int64_t and a name table, so a visitor can handle all enums in one
// virtual overload.
struct EnumAccess {
    virtual ~EnumAccess() = default;
    virtual int64_t Get() const = 0;
    virtual void Set(int64_t v) = 0;
    virtual const std::vector<std::pair<std::string_view, int64_t>>& Names() const = 0;
    std::string Name() const {
        for (auto& [n, v] : Names())
            if (v == Get()) return std::string(n);
        return std::to_string(Get());
    }
    // An unknown name returns false and leaves the field as it was.
    bool SetName(std::string_view name) {
        for (auto& [n, v] : Names())
            if (n == name) {
                Set(v);
                return true;
            }
        return false;
    }
};

// Lets a visitor read or replace a Ref without knowing its target type. Get yields null for a
// destroyed object.
struct ObjectRefAccess {
    virtual ~ObjectRefAccess() = default;
    virtual Object* Get() const = 0;
    // False when the object is not of the field's type.
    virtual bool Set(Object* o) = 0;
    // Whether the field holds a GameObject (otherwise a component of some type).
    virtual bool WantsGameObject() const = 0;
    // Null is accepted, since it clears the field. A visitor can use this to test a candidate
    // without changing anything.
    virtual bool Accepts(Object* o) const = 0;
};

struct AssetRefAccess {
    virtual ~AssetRefAccess() = default;
    virtual std::shared_ptr<Asset> Get() const = 0;
    virtual bool Set(std::shared_ptr<Asset> a) = 0;
    // Comes from the field's declared type, so it is known even while the field is null.
    virtual std::string_view AssetType() const = 0;
};

struct RecordAccess {
    virtual ~RecordAccess() = default;
    virtual void Reflect(Visitor& v) = 0;
};

// To fill a list, call Resize first and then visit the elements, because VisitElement ignores an
// index past the end.
struct ListAccess {
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t i, Visitor& v) = 0;
};

// Keys cross this interface as text whatever their type, and IntegerKeys tells a visitor which
// kind they are. To replace the content, call Clear before the AddAndVisit calls, or the old
// entries remain.
struct MapAccess {
    virtual ~MapAccess() = default;
    virtual size_t Size() const = 0;
    virtual std::string KeyAt(size_t i) const = 0;
    virtual bool IntegerKeys() const = 0;
    virtual void VisitValueAt(size_t i, Visitor& v) = 0;
    virtual void Clear() = 0;
    // Adds a default value under the key (text form) and visits it; false for a bad key text.
    virtual bool AddAndVisit(std::string_view key, Visitor& v) = 0;
};

// A reading visitor chooses between Reset for an absent value and EmplaceAndVisit for a present
// one; VisitValue leaves an empty optional empty.
struct NullableAccess {
    virtual ~NullableAccess() = default;
    virtual bool HasValue() const = 0;
    virtual void Reset() = 0;
    virtual void EmplaceAndVisit(Visitor& v) = 0;
    virtual void VisitValue(Visitor& v) = 0;
};

template <class T>
class Ref;

namespace detail {
// These traits share one pattern: the general template says no, and a partial specialization says
// yes and exposes the inner type for Dispatch to build the adapter with.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsDictionary : std::false_type {};
template <class K, class V>
struct IsDictionary<Dictionary<K, V>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class T>
struct IsSharedAsset : std::false_type {};
// Other shared pointers do not match and end in Dispatch's static_assert. T must be a complete
// type here, or is_base_of cannot be evaluated.
template <class T>
    requires std::is_base_of_v<Asset, T>
struct IsSharedAsset<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};
// Asks for a Reflect callable on a non-const object, because visitors may write to the fields.
template <class T>
concept HasReflect = requires(T& t, Visitor& v) { t.Reflect(v); };
}  // namespace detail

// Derived visitors override the Value overloads they care about; the simple values, enums and
// references are otherwise ignored.
class Visitor {
public:
    virtual ~Visitor() = default;

    template <class T>
    void Field(std::string_view name, T& value) {
        FieldInfo info{name};
        Dispatch(info, value);
    }
    template <class T>
    void Field(std::string_view name, T& value, const RemoteSetting& remote) {
        // Stores the address of remote. A temporary written in the Field call lives until that
        // call ends, which covers the whole visit.
        FieldInfo info{name, &remote};
        Dispatch(info, value);
    }
    template <class T>
    void Field(std::string_view name, T& value, const DebugLabel& label) {
        // The nullptr fills the Remote slot, as the initializers follow the member order of
        // FieldInfo.
        FieldInfo info{name, nullptr, &label};
        Dispatch(info, value);
    }
    template <class T>
    void Field(std::string_view name, T& value, const RemoteSetting& remote, const DebugLabel& label) {
        FieldInfo info{name, &remote, &label};
        Dispatch(info, value);
    }
    // A list element or map value: no name.
    template <class T>
    void Element(size_t index, T& value) {
        FieldInfo info{{}, nullptr, nullptr, index};
        Dispatch(info, value);
    }

    // Overriding one overload hides the others by name in the derived class. A visitor that calls
    // Value on itself needs a using-declaration for them; Dispatch is unaffected because it looks
    // them up here.
    virtual void Value(const FieldInfo&, bool&) {}
    virtual void Value(const FieldInfo&, int8_t&) {}
    virtual void Value(const FieldInfo&, uint8_t&) {}
    virtual void Value(const FieldInfo&, int16_t&) {}
    virtual void Value(const FieldInfo&, uint16_t&) {}
    virtual void Value(const FieldInfo&, int32_t&) {}
    virtual void Value(const FieldInfo&, uint32_t&) {}
    virtual void Value(const FieldInfo&, int64_t&) {}
    virtual void Value(const FieldInfo&, uint64_t&) {}
    virtual void Value(const FieldInfo&, float&) {}
    virtual void Value(const FieldInfo&, double&) {}
    virtual void Value(const FieldInfo&, std::string&) {}
    virtual void Value(const FieldInfo&, DateTime&) {}
    virtual void Value(const FieldInfo&, TimeSpan&) {}
    virtual void Value(const FieldInfo&, Vector2&) {}
    virtual void Value(const FieldInfo&, Vector3&) {}
    virtual void Value(const FieldInfo&, Vector4&) {}
    virtual void Value(const FieldInfo&, Vector2Int&) {}
    virtual void Value(const FieldInfo&, Quaternion&) {}
    virtual void Value(const FieldInfo&, Color&) {}
    virtual void Value(const FieldInfo&, Rect&) {}
    virtual void Value(const FieldInfo&, EnumAccess&) {}
    virtual void Value(const FieldInfo&, ObjectRefAccess&) {}
    virtual void Value(const FieldInfo&, AssetRefAccess&) {}
    // Containers and records recurse by default, so a visitor that only cares about, say,
    // references sees every one of them.
    virtual void Value(const FieldInfo&, RecordAccess& r) { r.Reflect(*this); }
    virtual void Value(const FieldInfo&, ListAccess& l) {
        // Size is read again on each pass, so the loop stays in range if a visit changes the
        // length.
        for (size_t i = 0; i < l.Size(); ++i) l.VisitElement(i, *this);
    }
    virtual void Value(const FieldInfo&, MapAccess& m) {
        for (size_t i = 0; i < m.Size(); ++i) m.VisitValueAt(i, *this);
    }
    virtual void Value(const FieldInfo&, NullableAccess& n) {
        // An empty optional is skipped. A visitor that must fill one overrides this and calls
        // EmplaceAndVisit.
        if (n.HasValue()) n.VisitValue(*this);
    }

private:
    template <class T>
    void Dispatch(const FieldInfo& info, T& value);
};

// A value visited as a record of its own (the root of a document).
template <class T>
struct RecordOf final : RecordAccess {
    // A reference, so the record must outlive this wrapper, and changes made by the visitor land
    // in the original.
    T& Target;
    explicit RecordOf(T& t) : Target(t) {}
    void Reflect(Visitor& v) override { Target.Reflect(v); }
};

namespace detail {

template <class E>
struct EnumAccessOf final : EnumAccess {
    E& Target;
    explicit EnumAccessOf(E& e) : Target(e) {}
    int64_t Get() const override { return static_cast<int64_t>(Target); }
    // The number is not checked against the name table, so a value without a name can be stored.
    void Set(int64_t v) override { Target = static_cast<E>(v); }
    const std::vector<std::pair<std::string_view, int64_t>>& Names() const override { return EnumNames<E>::Get(); }
};

template <class T>
struct ObjectRefAccessOf final : ObjectRefAccess {
    Ref<T>& Target;
    explicit ObjectRefAccessOf(Ref<T>& r) : Target(r) {}
    Object* Get() const override { return Target.Get(); }
    bool Accepts(Object* o) const override { return o == nullptr || dynamic_cast<T*>(o) != nullptr; }
    bool Set(Object* o) override {
        if (!Accepts(o)) return false;
        // Reached with null or an object of the right type. A rejected object has already returned
        // false, leaving the old reference in place.
        Target = Ref<T>(o ? dynamic_cast<T*>(o) : nullptr);
        return true;
    }
    // remove_cv makes a Ref to a const GameObject count as well.
    bool WantsGameObject() const override { return std::is_same_v<std::remove_cv_t<T>, GameObject>; }
};

template <class T>
struct AssetRefAccessOf final : AssetRefAccess {
    std::shared_ptr<T>& Target;
    explicit AssetRefAccessOf(std::shared_ptr<T>& t) : Target(t) {}
    std::shared_ptr<Asset> Get() const override { return Target; }
    bool Set(std::shared_ptr<Asset> a) override {
        // Null needs its own branch: the cast below also yields null on a wrong type, and clearing
        // would look like a mismatch.
        if (!a) {
            Target.reset();
            return true;
        }
        auto typed = std::dynamic_pointer_cast<T>(a);
        // An asset of another type leaves the current one in the field.
        if (!typed) return false;
        Target = std::move(typed);
        return true;
    }
    std::string_view AssetType() const override { return T::kAssetType; }
};

template <class T>
struct ListAccessOf final : ListAccess {
    std::vector<T>& Target;
    explicit ListAccessOf(std::vector<T>& t) : Target(t) {}
    size_t Size() const override { return Target.size(); }
    // Growing appends default values and shrinking drops the tail. Elements that remain keep their
    // values, so a visitor that skips one leaves the old data there.
    void Resize(size_t n) override { Target.resize(n); }
    void VisitElement(size_t i, Visitor& v) override {
        if (i >= Target.size()) return;
        // std::vector<bool> packs its bits and has no bool to refer to, so the element is copied
        // out, visited and written back.
        if constexpr (std::is_same_v<T, bool>) {
            bool b = Target[i];
            v.Element(i, b);
            Target[i] = b;
        } else {
            v.Element(i, Target[i]);
        }
    }
};

template <class K>
struct MapKeyInteger {
    using Type = K;
};
// std::from_chars takes no enum types, so an enum key is parsed as its underlying integer and then
// cast.
template <class K>
    requires std::is_enum_v<K>
struct MapKeyInteger<K> {
    using Type = std::underlying_type_t<K>;
};

template <class K, class V>
struct MapAccessOf final : MapAccess {
    Dictionary<K, V>& Target;
    explicit MapAccessOf(Dictionary<K, V>& t) : Target(t) {}
    size_t Size() const override { return Target.Count(); }
    // i must be below Size(), as this method does no check of its own. Enum keys come out as
    // numbers, not names, which is the form AddAndVisit parses.
    std::string KeyAt(size_t i) const override {
        if constexpr (std::is_same_v<K, std::string>)
            return Target.ItemAt(i).first;
        else if constexpr (std::is_enum_v<K>)
            return std::to_string(static_cast<int64_t>(Target.ItemAt(i).first));
        else
            return std::to_string(Target.ItemAt(i).first);
    }
    bool IntegerKeys() const override { return !std::is_same_v<K, std::string>; }
    void VisitValueAt(size_t i, Visitor& v) override {
        if (i < Target.Count()) v.Element(i, Target.ItemAt(i).second);
    }
    void Clear() override { Target.Clear(); }
    bool AddAndVisit(std::string_view key, Visitor& v) override {
        K k{};
        if constexpr (std::is_same_v<K, std::string>) {
            k = std::string(key);
        } else {
            // Parsed in the key's own type: the whole unsigned 64-bit range reads back, and a key
            // outside the type's range is refused rather than wrapped onto another key.
            typename MapKeyInteger<K>::Type parsed{};
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), parsed);
            // The whole text must be consumed, so "", "12x" and " 12" are refused, as is "300" for
            // an int8_t key. Nothing has been added yet, so a bad key leaves the map unchanged.
            if (key.empty() || ec != std::errc() || end != key.data() + key.size()) return false;
            k = static_cast<K>(parsed);
        }
        V& slot = Target[k];
        v.Element(Target.Count() - 1, slot);
        return true;
    }
};

template <class T>
struct NullableAccessOf final : NullableAccess {
    std::optional<T>& Target;
    explicit NullableAccessOf(std::optional<T>& t) : Target(t) {}
    bool HasValue() const override { return Target.has_value(); }
    void Reset() override { Target.reset(); }
    void EmplaceAndVisit(Visitor& v) override {
        // Discards any earlier value, so fields the visitor does not write hold their defaults and
        // not old data.
        Target.emplace();
        v.Element(0, *Target);
    }
    void VisitValue(Visitor& v) override {
        if (Target) v.Element(0, *Target);
    }
};

// Must match the single-value overloads of Visitor: a type listed here without an overload of its
// own would fail to compile or convert to another one.
template <class T>
constexpr bool IsDirect =
    std::is_same_v<T, bool> || std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t> ||
    std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Vector2Int> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> || std::is_same_v<T, Rect>;

}  // namespace detail

template <class T>
void Visitor::Dispatch(const FieldInfo& info, T& value) {
    // The order of the tests matters: direct types come first and the Reflect test last, so the
    // special handling of a known type wins over a Reflect method.
    if constexpr (detail::IsDirect<T>) {
        Value(info, value);
    } else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>) {
        // int64_t is an alias for either long or long long, and the other is a distinct type that
        // cannot bind to int64_t&. It goes through a local and back. Where long has 32 bits, a
        // larger value written by the visitor is narrowed.
        int64_t v = static_cast<int64_t>(value);
        Value(info, v);
        value = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, unsigned long long> || std::is_same_v<T, unsigned long>) {
        // The same detour for the unsigned type that is not uint64_t on this platform.
        uint64_t v = static_cast<uint64_t>(value);
        Value(info, v);
        value = static_cast<T>(v);
    } else if constexpr (std::is_enum_v<T>) {
        detail::EnumAccessOf<T> a(value);
        Value(info, static_cast<EnumAccess&>(a));
    } else if constexpr (detail::IsRef<T>::value) {
        detail::ObjectRefAccessOf<typename detail::IsRef<T>::Target> a(value);
        Value(info, static_cast<ObjectRefAccess&>(a));
    } else if constexpr (detail::IsSharedAsset<T>::value) {
        detail::AssetRefAccessOf<typename detail::IsSharedAsset<T>::Target> a(value);
        Value(info, static_cast<AssetRefAccess&>(a));
    } else if constexpr (detail::IsVector<T>::value) {
        detail::ListAccessOf<typename detail::IsVector<T>::Element> a(value);
        Value(info, static_cast<ListAccess&>(a));
    } else if constexpr (detail::IsDictionary<T>::value) {
        detail::MapAccessOf<typename detail::IsDictionary<T>::Key, typename detail::IsDictionary<T>::Value> a(value);
        Value(info, static_cast<MapAccess&>(a));
    } else if constexpr (detail::IsOptional<T>::value) {
        detail::NullableAccessOf<typename detail::IsOptional<T>::Value> a(value);
        Value(info, static_cast<NullableAccess&>(a));
    } else if constexpr (detail::HasReflect<T>) {
        // A nested class arrives as one record under this field's name; the default overload then
        // walks its own fields.
        RecordOf<T> a(value);
        Value(info, static_cast<RecordAccess&>(a));
    } else {
        // The condition depends on T, so it fails just when an unsupported type really reaches
        // this branch, and the error appears at compile time.
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
}

}  // namespace Engine
