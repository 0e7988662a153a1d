/*
 * Builds the record graphs that .NET serializes for string-keyed dictionaries and lists, and turns
 * such graphs back into plain C++ containers. A builder checks sizes, keys and values against the
 * declared type while it fills a record; a reader first checks the record's type name through
 * Shaped, then walks its pairs or its item array. Both dictionary readers share VisitPairs, so
 * they reject the same malformed pairs and differ in whether values are copied or moved out.
 */
#include "platform/nrbf/Collections.h"

#include <limits>
#include <string_view>
#include <unordered_set>

#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/TypeNames.h"

namespace Platform::Nrbf {

namespace {

const std::string& StringArgument() {
    static const std::string name = TypeNames::Qualified("System.String", {});
    return name;
}

std::string KeyValuePairName(const MemberType& valueType) {
    return TypeNames::Generic("System.Collections.Generic.KeyValuePair`2",
                              {StringArgument(), TypeNames::Qualified(valueType)});
}

const std::string& ComparerName() {
    static const std::string name =
        TypeNames::Generic("System.Collections.Generic.GenericEqualityComparer`1", {StringArgument()});
    return name;
}

bool HasPrefix(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Compares the name only up to the opening bracket, so a list of any element type passes. The
// bracket is part of the prefix because "List`1" alone would also match a name that goes on, such
// as "List`10[".
const Record& Shaped(const Value& value, const std::string& genericName, const char* what) {
    if (value.Kind() != ValueKind::Record || !HasPrefix(value.AsRecord().TypeName, genericName + "["))
        throw NrbfError(std::string("not a ") + what);
    return value.AsRecord();
}

// The first key that an earlier entry already has, or null: one open-addressed table of
// pointers to the keys, so no node or copy per key.
const std::string* FirstRepeatedKey(const Collections::Entries& entries) {
    // A power of two at least twice the entry count: 3 entries give 8 slots. That lets the mask
    // stand in for a modulo, and the slots left null are what ends a probe.
    size_t slots = 2;
    while (slots < entries.size() * 2) slots *= 2;
    std::vector<const std::string*> table(slots, nullptr);
    const std::hash<std::string_view> hash;
    for (const auto& entry : entries) {
        // Linear probing: a taken slot with a different key moves on to the next one, wrapping at
        // the end. Keys are compared in full, so two that merely share a hash are not reported.
        for (size_t i = hash(entry.first) & (slots - 1);; i = (i + 1) & (slots - 1)) {
            if (table[i] == nullptr) {
                table[i] = &entry.first;
                break;
            }
            if (*table[i] == entry.first) return &entry.first;
        }
    }
    return nullptr;
}

int32_t ToInt32(size_t n) {
    // Counts are stored as Int32, so a larger one throws here instead of wrapping to a negative
    // number.
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw NrbfError("collection too large");
    return static_cast<int32_t>(n);
}

}  // namespace

const std::string& Collections::DictionaryName() {
    static const std::string name = "System.Collections.Generic.Dictionary`2";
    return name;
}

const std::string& Collections::ListName() {
    static const std::string name = "System.Collections.Generic.List`1";
    return name;
}

int32_t Collections::DictionaryHashSize(size_t count) {
    if (count == 0) return 0;
    // .NET's table of primes: the first at least 3, then the first at least twice the last.
    static const int32_t primes[] = {
        3,        7,        17,       37,       89,        197,       431,       919,       1931,    4049,
        8419,     17519,    36353,    75431,    156437,    324449,    672827,    1395263,   2893249, 5999471,
        11998949, 24036583, 48075269, 96149113, 192298883, 384597929, 769195829, 1538391691};
    // The smallest prime not below the count, since the table grows only when it is full: 3
    // entries fit in 3, a 4th moves to 7 and an 8th to 17.
    for (int32_t p : primes)
        if (static_cast<size_t>(p) >= count) return p;
    throw NrbfError("dictionary too large");
}

int32_t Collections::ListCapacity(size_t count) {
    if (count == 0) return 0;
    // Five items give 8 and nine give 16. The doubled capacity, not just the count, has to fit an
    // Int32.
    size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return ToInt32(capacity);
}

RecordPtr Collections::MakeDictionary(const MemberType& valueType, Entries entries) {
    const std::string valueArgument = TypeNames::Qualified(valueType);
    const std::string pairName = KeyValuePairName(valueType);
    RecordPtr dictionary =
        Record::Make(TypeNames::Generic(DictionaryName(), {StringArgument(), valueArgument}));
    RecordPtr comparer = Record::Make(ComparerName());
    const int32_t count = ToInt32(entries.size());
    dictionary->Add("Version", MemberType::Of(PrimitiveType::Int32), count);
    dictionary->Add("Comparer", MemberType::SystemClass(ComparerName()), comparer);
    dictionary->Add("HashSize", MemberType::Of(PrimitiveType::Int32), DictionaryHashSize(entries.size()));
    // An empty dictionary ends here without a KeyValuePairs member, and VisitPairs reads a missing
    // or null member as no entries.
    if (entries.empty()) return dictionary;

    // Has to run before the loop below, which moves the keys out of the entries that the table
    // points into.
    if (const std::string* repeat = FirstRepeatedKey(entries)) throw NrbfError("duplicate dictionary key " + *repeat);
    ArrayPtr pairs = Array::Make(MemberType::SystemClass(pairName));
    pairs->Items.reserve(entries.size());
    for (auto& [key, value] : entries) {
        // The type check needs the value and the message needs the key, so both come before the
        // moves.
        if (!valueType.Accepts(value))
            throw NrbfError("dictionary value of key " + key + " does not fit its type");
        RecordPtr pair = Record::Make(pairName, {}, true);
        pair->Members.reserve(2);
        pair->Add("key", MemberType::String(), std::move(key)).Add("value", valueType, std::move(value));
        pairs->Items.emplace_back(std::move(pair));
    }
    // The array's declared type is the pair's class name with "[]" added, the same form
    // MemberType::ArrayOf gives for a class.
    dictionary->Add("KeyValuePairs", MemberType::SystemClass(pairName + "[]"), pairs);
    return dictionary;
}

RecordPtr Collections::MakeStringBoolDictionary(const std::vector<std::pair<std::string, bool>>& entries) {
    Entries values;
    values.reserve(entries.size());
    for (const auto& [key, flag] : entries) values.emplace_back(key, flag);
    return MakeDictionary(MemberType::Of(PrimitiveType::Boolean), std::move(values));
}

namespace {

// Calls visit(key, value) for each pair of a dictionary record, in stored order.
template <class Visit>
void VisitPairs(const Value& value, Visit&& visit) {
    const Record& dictionary = Shaped(value, Collections::DictionaryName(), "dictionary");
    const Value* pairs = dictionary.Find("KeyValuePairs");
    if (pairs == nullptr || pairs->IsNull()) return;
    for (const Value& item : Collections::ReadArray(*pairs)) {
        if (item.Kind() != ValueKind::Record) throw NrbfError("dictionary entry is not a key-value pair");
        // A mutable reference to the pair even though the dictionary came in as const; this is
        // what lets TakeDictionary move values out of it.
        Record& pair = item.AsRecord();
        const Value* key = pair.Find("key");
        if (key == nullptr) throw NrbfError(pair.TypeName + " has no member key");
        if (key->Kind() != ValueKind::String) throw NrbfError("dictionary key is not a string");
        Value* entry = pair.Find("value");
        if (entry == nullptr) throw NrbfError(pair.TypeName + " has no member value");
        visit(*key, *entry);
    }
}

[[noreturn]] void ThrowDuplicate(const std::string& key) { throw NrbfError("duplicate dictionary key " + key); }

}  // namespace

Collections::Entries Collections::ReadDictionary(const Value& value) {
    Entries entries;
    std::unordered_set<std::string> keys;
    VisitPairs(value, [&](const Value& key, const Value& entry) {
        // The set exists just to find duplicates, because the result is a vector that keeps the
        // stored order.
        if (!keys.insert(key.AsString()).second) ThrowDuplicate(key.AsString());
        entries.emplace_back(key.AsString(), entry);
    });
    return entries;
}

void Collections::TakeDictionary(const Value& value, const std::function<bool(std::string&&, Value&&)>& add) {
    VisitPairs(value, [&](const Value& key, Value& entry) {
        // The value is moved out, but the key is passed as a temporary copy, so it can still be
        // named if add returns false. Values handed over before such an error stay moved out of
        // the dictionary.
        if (!add(std::string(key.AsString()), std::move(entry))) ThrowDuplicate(key.AsString());
    });
}

std::vector<std::pair<std::string, bool>> Collections::ReadStringBoolDictionary(const Value& value) {
    std::vector<std::pair<std::string, bool>> out;
    for (auto& [key, flag] : ReadDictionary(value)) out.emplace_back(key, flag.Get<bool>());
    return out;
}

RecordPtr Collections::MakeList(const MemberType& elementType, std::vector<Value> items,
                                std::optional<int32_t> capacity) {
    const int32_t size = ToInt32(items.size());
    // A given capacity may leave spare slots but may not be smaller than the item count.
    const int32_t slots = capacity.value_or(ListCapacity(items.size()));
    if (slots < size) throw NrbfError("list capacity below its size");
    for (const Value& item : items)
        if (!elementType.Accepts(item)) throw NrbfError("list item does not fit the element type");
    // Unused slots hold the element type's default.
    const Value empty =
        elementType.Kind == BinaryType::Primitive ? Value::DefaultOf(elementType.Primitive) : Value();
    // Five items with the default capacity of 8 get three padding slots. For a primitive element
    // these must be typed zeros, as a primitive type does not accept null.
    items.resize(static_cast<size_t>(slots), empty);
    RecordPtr list = Record::Make(TypeNames::Generic(ListName(), {TypeNames::Qualified(elementType)}));
    list->Add("_items", MemberType::ArrayOf(elementType), Array::Make(elementType, std::move(items)));
    list->Add("_size", MemberType::Of(PrimitiveType::Int32), size);
    // One version step for each item, as if they had been added singly.
    list->Add("_version", MemberType::Of(PrimitiveType::Int32), size);
    return list;
}

std::vector<Value> Collections::ReadList(const Value& value) {
    const Record& list = Shaped(value, ListName(), "list");
    const Value& size = list.Get("_size");
    const Value& items = list.Get("_items");
    if (size.Kind() != ValueKind::Int32) throw NrbfError("list size is not an Int32");
    const std::vector<Value>& all = ReadArray(items);
    if (size.Get<int32_t>() < 0 || static_cast<size_t>(size.Get<int32_t>()) > all.size())
        throw NrbfError("list size beyond its items");
    // Drops the padding: a _size of 5 over 8 stored items returns the first 5.
    return {all.begin(), all.begin() + size.Get<int32_t>()};
}

// The reference points into the array that the value holds, so it must not outlive that array.
const std::vector<Value>& Collections::ReadArray(const Value& value) {
    if (value.Kind() != ValueKind::Array) throw NrbfError("not an array");
    return value.AsArray().Items;
}

}  // namespace Platform::Nrbf
