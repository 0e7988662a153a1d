/*
 * Builds a JSON tree from reflected values: each Value overload makes the JSON for its type and
 * hands it to Put, which stores it in _object under the field's name or, for a nameless element,
 * in _slot. Records, lists, maps and optionals aim one of these at a fresh local value while their
 * content is visited, restore it, and only then Put the finished result. The nesting of the visits
 * thus becomes the nesting of the tree.
 */
#include "engine/data/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Engine {

Json JsonWriter::FloatJson(float v) {
    if (!std::isfinite(v)) return nullptr;
    // Going through text avoids float noise: 0.1f cast to double would be written as
    // 0.10000000149011612, while its shortest text "0.1" parses to the double 0.1. One byte is
    // held back for the terminator that strtod needs.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, v);
    if (ec != std::errc()) return static_cast<double>(v);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

void JsonWriter::Put(const FieldInfo& f, Json value) {
    if (!f.Name.empty()) {
        // A name written twice keeps its first place and takes the later value; with no current
        // object the value is dropped.
        if (_object) (*_object)[std::string(f.Name)] = std::move(value);
    } else if (_slot) {
        *_slot = std::move(value);
    }
}

// nlohmann turns a list of pairs that each start with a string into an object, not an array.
void JsonWriter::Value(const FieldInfo& f, Vector2& v) { Put(f, Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}}); }
void JsonWriter::Value(const FieldInfo& f, Vector3& v) {
    Put(f, Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}});
}
void JsonWriter::Value(const FieldInfo& f, Vector4& v) {
    Put(f, Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}, {"w", FloatJson(v.w)}});
}
void JsonWriter::Value(const FieldInfo& f, Vector2Int& v) { Put(f, Json{{"x", v.x}, {"y", v.y}}); }
void JsonWriter::Value(const FieldInfo& f, Quaternion& v) {
    Put(f, Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}, {"w", FloatJson(v.w)}});
}
void JsonWriter::Value(const FieldInfo& f, Color& v) {
    Put(f, Json{{"r", FloatJson(v.r)}, {"g", FloatJson(v.g)}, {"b", FloatJson(v.b)}, {"a", FloatJson(v.a)}});
}
void JsonWriter::Value(const FieldInfo& f, Rect& v) {
    Put(f, Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"width", FloatJson(v.width)},
                {"height", FloatJson(v.height)}});
}

void JsonWriter::Value(const FieldInfo& f, ObjectRefAccess& v) {
    Put(f, _links ? _links->WriteReference(v.Get()) : Json(nullptr));
}

void JsonWriter::Value(const FieldInfo& f, AssetRefAccess& v) {
    auto asset = v.Get();
    // An asset without a path cannot be named in JSON, so it is written like an empty reference.
    Put(f, asset && !asset->path.empty() ? Json(asset->path) : Json(nullptr));
}

Json JsonWriter::WriteRecord(RecordAccess& record) {
    Json out = Json::object();
    Json* saved = _object;
    _object = &out;
    record.Reflect(*this);
    _object = saved;
    return out;
}

void JsonWriter::Value(const FieldInfo& f, RecordAccess& v) { Put(f, WriteRecord(v)); }

Json JsonWriter::ElementOf(const std::function<void()>& visit) {
    Json element;
    Json* saved = _slot;
    // Each element gets its own slot, so nested lists do not overwrite each other; a visit that
    // writes nothing yields null.
    _slot = &element;
    visit();
    _slot = saved;
    return element;
}

void JsonWriter::Value(const FieldInfo& f, ListAccess& v) {
    Json out = Json::array();
    for (size_t i = 0; i < v.Size(); ++i) out.push_back(ElementOf([&] { v.VisitElement(i, *this); }));
    Put(f, std::move(out));
}

void JsonWriter::Value(const FieldInfo& f, MapAccess& v) {
    Json out = Json::object();
    // A map's keys are unique, so members are appended, not looked up (a linear search each).
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(v.Size());
    for (size_t i = 0; i < v.Size(); ++i)
        members.Container::emplace_back(v.KeyAt(i), ElementOf([&] { v.VisitValueAt(i, *this); }));
    Put(f, std::move(out));
}

void JsonWriter::Value(const FieldInfo& f, NullableAccess& v) {
    // A present value is written bare, with no wrapper around it, which is how the reader expects
    // it.
    Put(f, v.HasValue() ? ElementOf([&] { v.VisitValue(*this); }) : Json(nullptr));
}

}  // namespace Engine
