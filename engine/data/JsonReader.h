#pragma once
// Reads reflected values from JSON (see JsonDocument.h for the forms and rules). Stops at the
// first error and names where it happened; the caller reads into a fresh value and keeps it only
// on success.
#include <string>
#include <vector>

#include "engine/data/JsonObjectLinks.h"

namespace Engine {

class JsonReader final : public Visitor {
public:
    // Without links, object references are left as they are.
    explicit JsonReader(JsonObjectLinks* links = nullptr) : _links(links) {}

    template <class T>
    bool Read(const Json& json, T& value) {
        const Json* saved = _slot;
        _slot = &json;
        Element(0, value);
        _slot = saved;
        return _error.empty();
    }
    // The fields of a record from a JSON object.
    bool ReadRecord(const Json& json, RecordAccess& record);

    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

    void Value(const FieldInfo& f, bool& v) override;
    void Value(const FieldInfo& f, int8_t& v) override;
    void Value(const FieldInfo& f, uint8_t& v) override;
    void Value(const FieldInfo& f, int16_t& v) override;
    void Value(const FieldInfo& f, uint16_t& v) override;
    void Value(const FieldInfo& f, int32_t& v) override;
    void Value(const FieldInfo& f, uint32_t& v) override;
    void Value(const FieldInfo& f, int64_t& v) override;
    void Value(const FieldInfo& f, uint64_t& v) override;
    void Value(const FieldInfo& f, float& v) override;
    void Value(const FieldInfo& f, double& v) override;
    void Value(const FieldInfo& f, std::string& v) override;
    void Value(const FieldInfo& f, DateTime& v) override;
    void Value(const FieldInfo& f, TimeSpan& v) override;
    void Value(const FieldInfo& f, Vector2& v) override;
    void Value(const FieldInfo& f, Vector3& v) override;
    void Value(const FieldInfo& f, Vector4& v) override;
    void Value(const FieldInfo& f, Vector2Int& v) override;
    void Value(const FieldInfo& f, Quaternion& v) override;
    void Value(const FieldInfo& f, Color& v) override;
    void Value(const FieldInfo& f, Rect& v) override;
    void Value(const FieldInfo& f, EnumAccess& v) override;
    void Value(const FieldInfo& f, ObjectRefAccess& v) override;
    void Value(const FieldInfo& f, AssetRefAccess& v) override;
    void Value(const FieldInfo& f, RecordAccess& v) override;
    void Value(const FieldInfo& f, ListAccess& v) override;
    void Value(const FieldInfo& f, MapAccess& v) override;
    void Value(const FieldInfo& f, NullableAccess& v) override;

private:
    // The node for a field: a member of the current object, or the current slot for an element.
    // Null when the member is missing or an error was already met.
    const Json* Node(const FieldInfo& f);
    void Fail(const FieldInfo& f, const std::string& message);
    void Mismatch(const FieldInfo& f, const char* expected, const Json& got);
    template <class I>
    void ReadInteger(const FieldInfo& f, I& out);
    bool ReadFloat(const FieldInfo& f, const Json& node, float& out);
    // An object of float members ({"x":..,"y":..}); missing members keep their values.
    template <size_t N>
    void ReadFloats(const FieldInfo& f, const char* const (&names)[N], float* const (&targets)[N]);
    void Enter(const FieldInfo& f);
    void Leave() { _path.pop_back(); }

    JsonObjectLinks* _links;
    const Json* _object = nullptr;
    const Json* _slot = nullptr;
    std::vector<std::string> _path;
    std::string _error;
};

}  // namespace Engine
