#pragma once
// The .NET collection shapes the stores hold, built as records and read back from them:
// Dictionary<string, TValue>, List<T> and arrays. Readers throw NrbfError for a value of
// another shape.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/nrbf/Record.h"

namespace Platform::Nrbf {

class Collections {
public:
    using Entries = std::vector<std::pair<std::string, Value>>;

    static const std::string& DictionaryName();  // "System.Collections.Generic.Dictionary`2"
    static const std::string& ListName();        // "System.Collections.Generic.List`1"

    // Dictionary<string, TValue> with the value type given (Object for Dictionary<string,
    // object>), the members .NET serializes (Version, Comparer, HashSize, KeyValuePairs) and
    // the entries in order. Version and HashSize are what a dictionary filled by adding each
    // entry once holds; a dictionary that never held an entry has no KeyValuePairs. Keys must
    // be distinct and values must fit the value type.
    static RecordPtr MakeDictionary(const MemberType& valueType, Entries entries);
    static RecordPtr MakeObjectDictionary(Entries entries) {
        return MakeDictionary(MemberType::Object(), std::move(entries));
    }
    static RecordPtr MakeStringBoolDictionary(const std::vector<std::pair<std::string, bool>>& entries);
    // The entries of a Dictionary<string, TValue> record, in stored order. Null or duplicate
    // keys are errors.
    static Entries ReadDictionary(const Value& value);
    // The same without copies: moves each entry out of its pair, in stored order, into
    // add(key, value), which returns false for a key it already holds (a duplicate, which
    // throws). The dictionary is left without its keys and values.
    static void TakeDictionary(const Value& value, const std::function<bool(std::string&&, Value&&)>& add);
    static std::vector<std::pair<std::string, bool>> ReadStringBoolDictionary(const Value& value);

    // List<T> with its members _items (an array of the capacity, unused slots null or zero),
    // _size and _version. The default capacity is what adding the items one by one leaves
    // (0, then 4, doubling).
    static RecordPtr MakeList(const MemberType& elementType, std::vector<Value> items,
                              std::optional<int32_t> capacity = std::nullopt);
    // The first _size items of a List<T> record.
    static std::vector<Value> ReadList(const Value& value);

    // T[] of the element type (Primitive, String, Object or a class).
    static ArrayPtr MakeArray(const MemberType& elementType, std::vector<Value> items) {
        return Array::Make(elementType, std::move(items));
    }
    // The items of an array value.
    static const std::vector<Value>& ReadArray(const Value& value);

    // .NET's bucket count after `count` additions (0 when empty) and List<T>'s capacity.
    static int32_t DictionaryHashSize(size_t count);
    static int32_t ListCapacity(size_t count);
};

}  // namespace Platform::Nrbf
