/*
 * Fills reflected values from a JSON tree: each value is visited, and the Value overload for its
 * type finds the matching JSON, checks its kind and stores the result. Node does the finding, by
 * name in _object or, for nameless elements, through _slot. Records, lists, maps and optionals
 * point one of these at the nested JSON, visit their content and then put the old pointer back,
 * while Enter and Leave keep _path in step for messages. The first failure stays in _error and
 * makes Node return null from then on, so a visit under way runs to its end without finding more
 * to read.
 */
#include "engine/data/JsonReader.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace Engine {
namespace {

std::string Segment(const FieldInfo& f) {
    if (!f.Name.empty()) return std::string(f.Name);
    return "[" + std::to_string(f.Index) + "]";
}

}  // namespace

// With an error set, the remaining fields of a record are still visited, but each gets no node and
// returns at once; this is why the overloads need no check of their own for an earlier error.
const Json* JsonReader::Node(const FieldInfo& f) {
    if (!_error.empty()) return nullptr;
    if (f.Name.empty()) return _slot;
    if (!_object || !_object->is_object()) return nullptr;
    auto it = _object->find(f.Name);
    return it == _object->end() ? nullptr : &*it;
}

// Builds the place from the open path and the field: segments "items" and "[2]" with field "hp"
// give 'items[2].hp', since a dot goes only before a name that follows something. A later failure
// is dropped, so the message names the first cause.
void JsonReader::Fail(const FieldInfo& f, const std::string& message) {
    if (!_error.empty()) return;
    std::string where;
    for (const std::string& s : _path) where += (where.empty() || s[0] == '[' ? "" : ".") + s;
    // A nameless field with no open path is the value passed to Read itself; it is reported as
    // "top level", not as an index.
    if (!(f.Name.empty() && _path.empty())) {
        std::string s = Segment(f);
        where += (where.empty() || s[0] == '[' ? "" : ".") + s;
    }
    _error = (where.empty() ? std::string("top level") : "'" + where + "'") + ": " + message;
}

// type_name calls integers and floats alike "number", so 1.5 in an integer field gives "expected
// an integer, got number".
void JsonReader::Mismatch(const FieldInfo& f, const char* expected, const Json& got) {
    Fail(f, std::string("expected ") + expected + ", got " + got.type_name());
}

// A segment is pushed in both cases because Leave pops one unconditionally; an empty one adds
// nothing to the message.
void JsonReader::Enter(const FieldInfo& f) {
    if (f.Name.empty() && _path.empty())
        _path.emplace_back();  // the top level has no name of its own
    else
        _path.push_back(Segment(f));
}

template <class I>
void JsonReader::ReadInteger(const FieldInfo& f, I& out) {
    const Json* n = Node(f);
    if (!n) return;
    if (!n->is_number_integer()) return Mismatch(f, "an integer", *n);
    // The parser stores non-negative integers as unsigned, so the limit is compared as uint64_t; a
    // value above the int64_t maximum would otherwise turn negative before the check. For an
    // int8_t, 200 is above 127 and fails.
    if (n->is_number_unsigned()) {
        uint64_t u = n->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return Fail(f, "integer out of range");
        out = static_cast<I>(u);
    } else {
        int64_t s = n->get<int64_t>();
        if constexpr (std::is_unsigned_v<I>) {
            if (s < 0) return Fail(f, "integer out of range");
        } else {
            if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                s > static_cast<int64_t>(std::numeric_limits<I>::max()))
                return Fail(f, "integer out of range");
        }
        out = static_cast<I>(s);
    }
}

void JsonReader::Value(const FieldInfo& f, int8_t& v) { ReadInteger(f, v); }
void JsonReader::Value(const FieldInfo& f, uint8_t& v) { ReadInteger(f, v); }
void JsonReader::Value(const FieldInfo& f, int16_t& v) { ReadInteger(f, v); }
void JsonReader::Value(const FieldInfo& f, uint16_t& v) { ReadInteger(f, v); }
void JsonReader::Value(const FieldInfo& f, int32_t& v) { ReadInteger(f, v); }
void JsonReader::Value(const FieldInfo& f, uint32_t& v) { ReadInteger(f, v); }
void JsonReader::Value(const FieldInfo& f, int64_t& v) { ReadInteger(f, v); }
void JsonReader::Value(const FieldInfo& f, uint64_t& v) { ReadInteger(f, v); }
void JsonReader::Value(const FieldInfo& f, TimeSpan& v) { ReadInteger(f, v.Ticks); }

void JsonReader::Value(const FieldInfo& f, bool& v) {
    const Json* n = Node(f);
    if (!n) return;
    if (!n->is_boolean()) return Mismatch(f, "true or false", *n);
    v = n->get<bool>();
}

bool JsonReader::ReadFloat(const FieldInfo& f, const Json& node, float& out) {
    // The writer's form of NaN and the infinities: the value stays, so the document still reads.
    if (node.is_null()) return true;
    if (!node.is_number()) {
        Mismatch(f, "a number", node);
        return false;
    }
    double d = node.get<double>();
    // Tested as a double, because converting a value beyond the float range is undefined: 1e39
    // fails here, while 0.1 is merely rounded to the nearest float.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(f, "number out of the range of a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

void JsonReader::Value(const FieldInfo& f, float& v) {
    if (const Json* n = Node(f)) ReadFloat(f, *n, v);
}

void JsonReader::Value(const FieldInfo& f, double& v) {
    const Json* n = Node(f);
    if (!n || n->is_null()) return;  // a written NaN or infinity, as for floats
    if (!n->is_number()) return Mismatch(f, "a number", *n);
    v = n->get<double>();
}

void JsonReader::Value(const FieldInfo& f, std::string& v) {
    const Json* n = Node(f);
    if (!n) return;
    if (n->is_null()) {
        v.clear();
        return;
    }
    if (!n->is_string()) return Mismatch(f, "a string", *n);
    v = n->get<std::string>();
}

void JsonReader::Value(const FieldInfo& f, DateTime& v) {
    const Json* n = Node(f);
    if (!n) return;
    if (n->is_string()) {
        DateTime parsed;
        if (!DateTime::TryParseIso(n->get<std::string>(), parsed)) return Fail(f, "not an ISO 8601 date and time");
        v = parsed;
        return;
    }
    if (!n->is_number_integer()) return Mismatch(f, "an ISO date text or ticks", *n);
    int64_t ticks = 0;
    ReadInteger(f, ticks);
    // After a failed read ticks is still 0, which would pass the range test below and overwrite v.
    if (!_error.empty()) return;
    if (ticks < 0 || ticks > DateTime::MaxTicks) return Fail(f, "ticks out of range");
    v = DateTime{ticks, DateTimeKind::Unspecified};
}

template <size_t N>
void JsonReader::ReadFloats(const FieldInfo& f, const char* const (&names)[N], float* const (&targets)[N]) {
    const Json* n = Node(f);
    if (!n) return;
    if (!n->is_object()) return Mismatch(f, "an object", *n);
    // Gathered here first and copied to the targets only once the whole object has been read, so a
    // bad "y" does not leave a new "x" behind.
    float values[N];
    for (size_t i = 0; i < N; ++i) {
        values[i] = *targets[i];
        auto it = n->find(names[i]);
        if (it == n->end()) continue;
        // Needed for the message only, so that a bad x in pos is reported as 'pos.x'; the member
        // itself is found directly in n, and _object stays as it is.
        Enter(f);
        bool ok = ReadFloat(FieldInfo{names[i]}, *it, values[i]);
        Leave();
        if (!ok) return;
    }
    for (size_t i = 0; i < N; ++i) *targets[i] = values[i];
}

void JsonReader::Value(const FieldInfo& f, Vector2& v) { ReadFloats(f, {"x", "y"}, {&v.x, &v.y}); }
void JsonReader::Value(const FieldInfo& f, Vector3& v) { ReadFloats(f, {"x", "y", "z"}, {&v.x, &v.y, &v.z}); }
void JsonReader::Value(const FieldInfo& f, Vector4& v) {
    ReadFloats(f, {"x", "y", "z", "w"}, {&v.x, &v.y, &v.z, &v.w});
}
void JsonReader::Value(const FieldInfo& f, Quaternion& v) {
    ReadFloats(f, {"x", "y", "z", "w"}, {&v.x, &v.y, &v.z, &v.w});
}
void JsonReader::Value(const FieldInfo& f, Color& v) { ReadFloats(f, {"r", "g", "b", "a"}, {&v.r, &v.g, &v.b, &v.a}); }
void JsonReader::Value(const FieldInfo& f, Rect& v) {
    ReadFloats(f, {"x", "y", "width", "height"}, {&v.x, &v.y, &v.width, &v.height});
}

void JsonReader::Value(const FieldInfo& f, Vector2Int& v) {
    const Json* n = Node(f);
    if (!n) return;
    if (!n->is_object()) return Mismatch(f, "an object", *n);
    Vector2Int result = v;
    const Json* savedObject = _object;
    // The two named reads below look in _object, so it must point at this object meanwhile; it is
    // put back because the enclosing record may have more fields to find.
    _object = n;
    Enter(f);
    Field("x", result.x);
    Field("y", result.y);
    Leave();
    _object = savedObject;
    if (_error.empty()) v = result;
}

void JsonReader::Value(const FieldInfo& f, EnumAccess& v) {
    const Json* n = Node(f);
    if (!n) return;
    if (n->is_string()) {
        if (!v.SetName(n->get<std::string>())) Fail(f, "unknown enum name '" + n->get<std::string>() + "'");
        return;
    }
    // Read at the full int64_t width and handed to Set only if that worked, so a failed read
    // leaves the enum as it was.
    int64_t value = 0;
    ReadInteger(f, value);
    if (_error.empty()) v.Set(value);
}

void JsonReader::Value(const FieldInfo& f, ObjectRefAccess& v) {
    const Json* n = Node(f);
    // Without links the JSON is not inspected at all, so a reference in any form is accepted and
    // ignored.
    if (!n || !_links) return;
    std::string error;
    if (!_links->ReadReference(*n, v, error)) Fail(f, error);
}

void JsonReader::Value(const FieldInfo& f, AssetRefAccess& v) {
    const Json* n = Node(f);
    if (!n) return;
    if (n->is_null()) {
        v.Set(nullptr);
        return;
    }
    if (!n->is_string()) return Mismatch(f, "an asset path", *n);
    std::string path = n->get<std::string>();
    // An empty path means no asset, just like null, so it is neither looked up nor logged.
    if (path.empty()) {
        v.Set(nullptr);
        return;
    }
    // A missing asset is content trouble, not a malformed document: logged, the field stays empty.
    // Emptied either way, so that a read over an existing value does not keep the old asset.
    auto asset = Resources::Load(path, v.AssetType());
    if (!asset) {
        Log::Error("JSON: asset '" + path + "' of type " + std::string(v.AssetType()) + " not found");
        v.Set(nullptr);
        return;
    }
    // Set can still refuse the loaded asset; that too is logged and empties the field, and the
    // rest of the document is read on.
    if (!v.Set(asset)) {
        Log::Error("JSON: asset '" + path + "' is not of type " + std::string(v.AssetType()));
        v.Set(nullptr);
    }
}

// Starts at a record directly, without Read and without a path entry, so a bad field is reported
// as plain 'hp'. Nothing clears _error, so a reader that has failed once returns false for every
// later record.
bool JsonReader::ReadRecord(const Json& json, RecordAccess& record) {
    if (!_error.empty()) return false;
    if (!json.is_object()) {
        Mismatch(FieldInfo{}, "an object", json);
        return false;
    }
    const Json* saved = _object;
    _object = &json;
    record.Reflect(*this);
    _object = saved;
    return _error.empty();
}

void JsonReader::Value(const FieldInfo& f, RecordAccess& v) {
    const Json* n = Node(f);
    if (!n || n->is_null()) return;
    if (!n->is_object()) return Mismatch(f, "an object", *n);
    const Json* saved = _object;
    _object = n;
    Enter(f);
    v.Reflect(*this);
    Leave();
    _object = saved;
}

void JsonReader::Value(const FieldInfo& f, ListAccess& v) {
    const Json* n = Node(f);
    if (!n) return;
    if (n->is_null()) {
        v.Resize(0);
        return;
    }
    if (!n->is_array()) return Mismatch(f, "an array", *n);
    // Sized before the visits so that each index has an element to read into. The type check comes
    // first, so a mismatch does not resize the list.
    v.Resize(n->size());
    const Json* saved = _slot;
    Enter(f);
    for (size_t i = 0; i < n->size() && _error.empty(); ++i) {
        // Elements have no name, so Node hands them this slot.
        _slot = &(*n)[i];
        v.VisitElement(i, *this);
    }
    Leave();
    _slot = saved;
}

void JsonReader::Value(const FieldInfo& f, MapAccess& v) {
    const Json* n = Node(f);
    if (!n) return;
    // Emptied before the null test, so that null gives an empty map and old entries do not mix
    // with the ones read.
    v.Clear();
    if (n->is_null()) return;
    if (!n->is_object()) return Mismatch(f, "an object", *n);
    const Json* saved = _slot;
    Enter(f);
    for (auto it = n->begin(); it != n->end() && _error.empty(); ++it) {
        _slot = &it.value();
        // If the value itself failed, its error is already kept and Fail drops this one.
        if (!v.AddAndVisit(it.key(), *this)) Fail(FieldInfo{}, "bad map key '" + it.key() + "'");
    }
    Leave();
    _slot = saved;
}

void JsonReader::Value(const FieldInfo& f, NullableAccess& v) {
    const Json* n = Node(f);
    if (!n) return;
    if (n->is_null()) {
        v.Reset();
        return;
    }
    const Json* saved = _slot;
    // An optional has no wrapper in JSON: the value inside is read from the same node, now as a
    // nameless element.
    _slot = n;
    Enter(f);
    v.EmplaceAndVisit(*this);
    Leave();
    _slot = saved;
}

}  // namespace Engine
