#pragma once
// Writes reflected values as JSON (see JsonDocument.h for the forms).
#include <functional>
#include <string>

#include "engine/data/JsonObjectLinks.h"

namespace Engine {

class JsonWriter final : public Visitor {
public:
    // Without links, object references are written as null.
    explicit JsonWriter(const JsonObjectLinks* links = nullptr) : _links(links) {}

    // The JSON form of one value of any reflectable type.
    template <class T>
    Json Write(T& value) {
        Json out;
        Json* savedSlot = _slot;
        _slot = &out;
        Element(0, value);
        _slot = savedSlot;
        return out;
    }
    // A record visited through RecordAccess (a component, say) as one JSON object.
    Json WriteRecord(RecordAccess& record);

    void Value(const FieldInfo& f, bool& v) override { Put(f, v); }
    void Value(const FieldInfo& f, int8_t& v) override { Put(f, v); }
    void Value(const FieldInfo& f, uint8_t& v) override { Put(f, v); }
    void Value(const FieldInfo& f, int16_t& v) override { Put(f, v); }
    void Value(const FieldInfo& f, uint16_t& v) override { Put(f, v); }
    void Value(const FieldInfo& f, int32_t& v) override { Put(f, v); }
    void Value(const FieldInfo& f, uint32_t& v) override { Put(f, v); }
    void Value(const FieldInfo& f, int64_t& v) override { Put(f, v); }
    void Value(const FieldInfo& f, uint64_t& v) override { Put(f, v); }
    void Value(const FieldInfo& f, float& v) override { Put(f, FloatJson(v)); }
    void Value(const FieldInfo& f, double& v) override { Put(f, v); }
    void Value(const FieldInfo& f, std::string& v) override { Put(f, v); }
    void Value(const FieldInfo& f, DateTime& v) override { Put(f, v.ToIsoString()); }
    void Value(const FieldInfo& f, TimeSpan& v) override { Put(f, v.Ticks); }
    void Value(const FieldInfo& f, Vector2& v) override;
    void Value(const FieldInfo& f, Vector3& v) override;
    void Value(const FieldInfo& f, Vector4& v) override;
    void Value(const FieldInfo& f, Vector2Int& v) override;
    void Value(const FieldInfo& f, Quaternion& v) override;
    void Value(const FieldInfo& f, Color& v) override;
    void Value(const FieldInfo& f, Rect& v) override;
    void Value(const FieldInfo& f, EnumAccess& v) override { Put(f, v.Get()); }
    void Value(const FieldInfo& f, ObjectRefAccess& v) override;
    void Value(const FieldInfo& f, AssetRefAccess& v) override;
    void Value(const FieldInfo& f, RecordAccess& v) override;
    void Value(const FieldInfo& f, ListAccess& v) override;
    void Value(const FieldInfo& f, MapAccess& v) override;
    void Value(const FieldInfo& f, NullableAccess& v) override;

    // A float as the shortest decimal that reads back as the same float (0.1f -> 0.1), null when
    // not finite.
    static Json FloatJson(float v);

private:
    // A named field goes into the current object, an element into the current slot.
    void Put(const FieldInfo& f, Json value);
    // What one element visit writes.
    Json ElementOf(const std::function<void()>& visit);

    const JsonObjectLinks* _links;
    Json* _object = nullptr;
    Json* _slot = nullptr;
};

}  // namespace Engine
