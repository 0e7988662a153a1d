/*
 * Turns a value graph into bytes with a one-shot writer that appends to a single buffer. After the
 * header, a first-in, first-out queue drives the work: writing a record or array emits references
 * to the objects it holds and queues those met for the first time, until the queue is empty.
 * Value-type records are instead written in place unless their slot is declared Object. Libraries,
 * objects, strings and nested records draw ids from one counter, so the order of calls decides the
 * numbers, and moving a call changes the output.
 */
#include "platform/nrbf/Writer.h"

#include <bit>
#include <deque>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Record.h"
#include "platform/nrbf/RecordType.h"

namespace Platform::Nrbf {

namespace {

// Good for one Run: the ids, libraries and class table describe the stream being written. It keeps
// raw pointers into the graph, so the caller's root must stay alive and unchanged until Run
// returns.
class GraphWriter {
public:
    std::vector<uint8_t> Run(const Value& root) {
        if (root.Kind() != ValueKind::Record && root.Kind() != ValueKind::Array &&
            root.Kind() != ValueKind::String)
            throw NrbfError("the root must be a record, an array or a string");
        // Either branch takes the first id, 1. A string root is written directly below and never
        // enters the queue, which holds records and arrays only.
        const int32_t rootId =
            root.Kind() == ValueKind::String ? AcquireId(nullptr, nullptr) : Schedule(root);
        Record(RecordType::SerializedStreamHeader);
        Int32(rootId);
        Int32(-1);  // no headers
        Int32(1);   // major version
        Int32(0);   // minor version
        if (root.Kind() == ValueKind::String) WriteObjectString(rootId, root.AsString());
        while (!_queue.empty()) {
            // Copied out before the pop destroys the entry; writing the node may also append to
            // the queue.
            auto [node, id] = _queue.front();
            _queue.pop_front();
            if (node.Kind() == ValueKind::Record) {
                WriteClass(node.AsRecord(), id);
            } else {
                // The library record has to precede the array, because TypeInfo only looks the
                // library's id up and throws if it is absent.
                RegisterLibrary(ElementLibrary(node.AsArray().ElementType));
                WriteArray(node.AsArray(), id);
            }
        }
        Record(RecordType::MessageEnd);
        return std::move(_out);
    }

private:
    // .NET's counter: every lookup of an object advances it, even one that finds an id
    // already given, except a repeat of the object looked up just before.
    int32_t AcquireId(const void* identity, bool* isNew) {
        // With A already looked up last, asking for A again costs no id. A string or library in
        // between sets _previous to null, so the next lookup of A goes the long way and uses one
        // up.
        if (identity != nullptr && identity == _previous) {
            if (isNew) *isNew = false;
            return _previousId;
        }
        // Taken before the map is consulted, so a known object still uses up a number. Looking up
        // A, B, A from a fresh counter returns 1, 2, 1 and the next new object gets 4, not 3.
        const int32_t id = NextId();
        bool inserted = true;
        int32_t result = id;
        if (identity != nullptr) {
            // emplace leaves an existing entry alone, so the object keeps its first id and the new
            // number is dropped.
            auto [it, added] = _ids.emplace(identity, id);
            inserted = added;
            result = it->second;
        }
        if (isNew) *isNew = inserted;
        _previous = identity;
        _previousId = result;
        return result;
    }

    int32_t NextId() {
        // Stops before the increment could overflow; the highest id given out is therefore
        // 2147483646.
        if (_nextId == std::numeric_limits<int32_t>::max()) throw NrbfError("too many objects");
        return _nextId++;
    }

    // Value types nested inline get the negated counter.
    int32_t NestedId() { return -NextId(); }

    // The address of the shared node is its identity, so two nodes with equal contents remain two
    // objects. The caller must pass a record or an array.
    static const void* Identity(const Value& node) {
        return node.Kind() == ValueKind::Record ? static_cast<const void*>(node.Get<RecordPtr>().get())
                                                : static_cast<const void*>(node.Get<ArrayPtr>().get());
    }

    // Queues a node only at its first lookup. The id exists before the body is written, so a cycle
    // ends in a reference to an id already given instead of endless work.
    int32_t Schedule(const Value& node) {
        bool isNew = false;
        const int32_t id = AcquireId(Identity(node), &isNew);
        if (isNew) _queue.emplace_back(node, id);
        return id;
    }

    static const std::string& ElementLibrary(const MemberType& type) {
        // The result is a reference, so the empty name needs storage that outlives the call.
        static const std::string none;
        return type.Kind == BinaryType::Class ? type.LibraryName : none;
    }

    static const std::string& LibraryOf(const Value& value) {
        static const std::string none;
        if (value.Kind() == ValueKind::Record) return value.AsRecord().LibraryName;
        if (value.Kind() == ValueKind::Array) return ElementLibrary(value.AsArray().ElementType);
        return none;
    }

    // Writes the library record at once when the name is new, so it may be called only where a
    // record may start, not halfway through a header. An empty name means no library and writes
    // nothing.
    int32_t RegisterLibrary(const std::string& name) {
        if (name.empty()) return 0;
        auto it = _libraries.find(name);
        if (it != _libraries.end()) return it->second;
        const int32_t id = AcquireId(nullptr, nullptr);
        _libraries.emplace(name, id);
        Record(RecordType::BinaryLibrary);
        Int32(id);
        String(name);
        return id;
    }

    int32_t LibraryId(const std::string& name) const {
        auto it = _libraries.find(name);
        if (it == _libraries.end()) throw NrbfError("library " + name + " was not announced");
        return it->second;
    }

    void WriteClass(const Nrbf::Record& record, int32_t id) {
        // A record from the queue counts as level 1 and each value-type record inside it adds one,
        // so level 65 throws. Referenced records go through the queue and do not add depth.
        if (++_depth > Writer::MaxDepth) throw NrbfError("records nested too deep");
        // .NET announces the libraries of the record and of its members before the record.
        RegisterLibrary(record.LibraryName);
        for (const Member& m : record.Members) {
            // Every member is checked before this record's header is written, and WriteMember
            // relies on that check.
            if (!m.Type.Accepts(m.Value))
                throw NrbfError(record.TypeName + "." + m.Name + ": a " + KindName(m.Value.Kind()) +
                                " does not fit the declared type");
            if (m.Type.Kind == BinaryType::Primitive || m.Type.Kind == BinaryType::String) continue;
            // The value's library comes before the declared type's, which fixes their ids. The
            // declared one is needed even for a null value, since the header names it through
            // TypeInfo.
            RegisterLibrary(LibraryOf(m.Value));
            RegisterLibrary(ElementLibrary(m.Type));
        }
        WriteClassHeader(record, id);
        for (const Member& m : record.Members) WriteMember(m.Type, m.Value);
        --_depth;
    }

    // Writes either the full description of the class or, if the class is known with the same
    // shape, just this record's id and the id of the record that described it.
    void WriteClassHeader(const Nrbf::Record& record, int32_t id) {
        // The class named last stands first: records of one class tend to follow one another.
        const ClassMetadata* known = nullptr;
        if (_lastClass.Shape != nullptr && _lastClass.Shape->TypeName == record.TypeName &&
            _lastClass.Shape->LibraryName == record.LibraryName) {
            known = &_lastClass;
        } else {
            // The separator keeps library and type name apart, so that "A" with "BC" and "AB" with
            // "C" give different keys.
            std::string key = record.LibraryName + '\n' + record.TypeName;
            auto it = _classes.find(key);
            // A new class leaves known null, which forces the full description below; later
            // records then refer to this id, which is negative if the first record was nested.
            if (it == _classes.end()) it = _classes.emplace(std::move(key), ClassMetadata{id, &record}).first;
            else known = &it->second;
            _lastClass = it->second;
        }
        // A known class with other members is written in full, but the table keeps the first
        // shape, so later records are still compared with that one.
        if (known != nullptr && SameShape(*known->Shape, record)) {
            Record(RecordType::ClassWithId);
            Int32(id);
            Int32(known->Id);
            return;
        }
        const bool system = record.LibraryName.empty();
        Record(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        Int32(id);
        String(record.TypeName);
        Int32(Count(record.Members.size()));
        // The layout goes by column: all names, then all kinds, then the extra type details.
        // Merging the loops would interleave them and break the format.
        for (const Member& m : record.Members) String(m.Name);
        for (const Member& m : record.Members) Byte(static_cast<uint8_t>(m.Type.Kind));
        for (const Member& m : record.Members) TypeInfo(m.Type);
        // The library id comes after the member types, and system classes have none.
        if (!system) Int32(LibraryId(record.LibraryName));
    }

    // Order counts: the same members in another sequence make a different shape, because values
    // are written by position without names.
    static bool SameShape(const Nrbf::Record& a, const Nrbf::Record& b) {
        if (a.Members.size() != b.Members.size()) return false;
        for (size_t i = 0; i < a.Members.size(); ++i)
            if (a.Members[i].Name != b.Members[i].Name || !(a.Members[i].Type == b.Members[i].Type))
                return false;
        return true;
    }

    // Adds what the kind byte leaves open. Kinds that fall to the default, such as String and
    // Object, need nothing more.
    void TypeInfo(const MemberType& type) {
        switch (type.Kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!IsSupported(type.Primitive)) throw NrbfError("unsupported primitive type");
                Byte(static_cast<uint8_t>(type.Primitive));
                break;
            case BinaryType::SystemClass:
                String(type.TypeName);
                break;
            case BinaryType::Class:
                String(type.TypeName);
                Int32(LibraryId(type.LibraryName));
                break;
            default:
                break;
        }
    }

    void WriteMember(const MemberType& type, const Value& value) {
        if (type.Kind == BinaryType::Primitive) {
            // No record type precedes the value; the reader knows its type from the class or array
            // header.
            Primitive(type.Primitive, value);
            return;
        }
        // A value type in a slot declared Object is boxed, so it goes to WriteSlot and becomes a
        // reference with a positive id; elsewhere its body stands here under a negated id.
        if (value.Kind() == ValueKind::Record && value.AsRecord().IsValueType &&
            type.Kind != BinaryType::Object) {
            WriteClass(value.AsRecord(), NestedId());
            return;
        }
        WriteSlot(value);
    }

    // A value in an object-holding slot: null, string, boxed primitive or reference.
    void WriteSlot(const Value& value) {
        if (value.IsNull()) {
            Record(RecordType::ObjectNull);
        } else if (value.Kind() == ValueKind::String) {
            WriteObjectString(AcquireId(nullptr, nullptr), value.AsString());
        } else if (auto primitive = value.Primitive()) {
            Record(RecordType::MemberPrimitiveTyped);
            Byte(static_cast<uint8_t>(*primitive));
            Primitive(*primitive, value);
        } else {
            Record(RecordType::MemberReference);
            // Only the id is written here; the object's body follows when its turn in the queue
            // comes.
            Int32(Schedule(value));
        }
    }

    void WriteObjectString(int32_t id, const std::string& text) {
        Record(RecordType::BinaryObjectString);
        Int32(id);
        String(text);
    }

    void WriteArray(const Nrbf::Array& array, int32_t id) {
        const MemberType& element = array.ElementType;
        const int32_t length = Count(array.Items.size());
        switch (element.Kind) {
            case BinaryType::Primitive:
                if (!IsSupported(element.Primitive)) throw NrbfError("unsupported primitive array");
                Record(RecordType::ArraySinglePrimitive);
                Int32(id);
                Int32(length);
                Byte(static_cast<uint8_t>(element.Primitive));
                // Primitive items follow one another bare, without null runs or record types,
                // hence the early return.
                for (const Value& item : array.Items) Primitive(element.Primitive, item);
                return;
            case BinaryType::String:
                Record(RecordType::ArraySingleString);
                break;
            case BinaryType::Object:
                Record(RecordType::ArraySingleObject);
                break;
            case BinaryType::SystemClass:
            case BinaryType::Class:
                break;
            default:
                throw NrbfError("arrays of arrays are not supported");
        }
        if (element.Kind == BinaryType::SystemClass || element.Kind == BinaryType::Class) {
            // This form carries its element type, so kind and type details follow the length; the
            // string and object forms imply theirs through the record type.
            Record(RecordType::BinaryArray);
            Int32(id);
            Byte(0);  // single-dimensional, lower bound 0
            Int32(1);
            Int32(length);
            Byte(static_cast<uint8_t>(element.Kind));
            TypeInfo(element);
        } else {
            Int32(id);
            Int32(length);
        }
        int32_t nulls = 0;
        for (const Value& item : array.Items) {
            // An array may be an item only where the element type is Object, and is then written
            // as a reference.
            const bool jagged = item.Kind() == ValueKind::Array && element.Kind != BinaryType::Object;
            if (!element.Accepts(item) || jagged)
                throw NrbfError(std::string("array item: a ") + KindName(item.Kind()) +
                                " does not fit the element type");
            if (item.IsNull()) {
                ++nulls;
                continue;
            }
            // The pending run has to come out before the item, or the item would land at the wrong
            // index. For a, null, null, null, b the output is a, one run of 3, b.
            FlushNulls(nulls);
            WriteMember(element, item);
        }
        // Nulls at the end have no later item to flush them.
        FlushNulls(nulls);
    }

    // Runs of null array items are written as one record.
    void FlushNulls(int32_t& count) {
        if (count == 1) {
            Record(RecordType::ObjectNull);
        } else if (count > 1 && count < 256) {
            Record(RecordType::ObjectNullMultiple256);
            // One byte holds runs of 2 to 255; from 256 on the count takes four bytes.
            Byte(static_cast<uint8_t>(count));
        } else if (count >= 256) {
            Record(RecordType::ObjectNullMultiple);
            Int32(count);
        }
        // The count is the caller's variable, so clearing it here starts the next run.
        count = 0;
    }

    void Primitive(PrimitiveType type, const Value& value) {
        // A value that holds no primitive compares unequal too, so the typed Get calls below match
        // what is stored.
        if (value.Primitive() != type)
            throw NrbfError(std::string("a ") + KindName(value.Kind()) + " is not the declared primitive");
        switch (type) {
            case PrimitiveType::Boolean:
                Byte(value.Get<bool>() ? 1 : 0);
                break;
            case PrimitiveType::Byte:
                Byte(value.Get<uint8_t>());
                break;
            case PrimitiveType::SByte:
                Byte(static_cast<uint8_t>(value.Get<int8_t>()));
                break;
            case PrimitiveType::Int16:
                Little(static_cast<uint16_t>(value.Get<int16_t>()), 2);
                break;
            case PrimitiveType::UInt16:
                Little(value.Get<uint16_t>(), 2);
                break;
            case PrimitiveType::Int32:
                Little(static_cast<uint32_t>(value.Get<int32_t>()), 4);
                break;
            case PrimitiveType::UInt32:
                Little(value.Get<uint32_t>(), 4);
                break;
            case PrimitiveType::Int64:
                Little(static_cast<uint64_t>(value.Get<int64_t>()), 8);
                break;
            case PrimitiveType::UInt64:
                Little(value.Get<uint64_t>(), 8);
                break;
            case PrimitiveType::Single:
                // Copies the bit pattern, so NaN payloads and negative zero survive; a numeric
                // cast would lose the fraction.
                Little(std::bit_cast<uint32_t>(value.Get<float>()), 4);
                break;
            case PrimitiveType::Double:
                Little(std::bit_cast<uint64_t>(value.Get<double>()), 8);
                break;
            case PrimitiveType::TimeSpan:
                Little(static_cast<uint64_t>(value.Get<Engine::TimeSpan>().Ticks), 8);
                break;
            case PrimitiveType::DateTime: {
                // 62 bits of ticks under two bits of kind.
                const auto& date = value.Get<Engine::DateTime>();
                // Without this check a negative tick count would spill into the two kind bits.
                if (date.Ticks < 0 || date.Ticks > Engine::DateTime::MaxTicks)
                    throw NrbfError("date-time out of range");
                Little(static_cast<uint64_t>(date.Ticks) | static_cast<uint64_t>(date.Kind) << 62, 8);
                break;
            }
            default:
                throw NrbfError("unsupported primitive type");
        }
    }

    // Lengths are signed 32-bit numbers in the format, so a larger size is refused instead of
    // wrapping.
    static int32_t Count(size_t n) {
        if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw NrbfError("too many items");
        return static_cast<int32_t>(n);
    }

    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void Byte(uint8_t b) { _out.push_back(b); }
    void Little(uint64_t v, int bytes) {
        // Lowest byte first whatever the host's byte order: 258 in 4 bytes becomes 02 01 00 00.
        for (int i = 0; i < bytes; ++i) _out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Int32(int32_t v) { Little(static_cast<uint32_t>(v), 4); }
    // Length-prefixed UTF-8: the byte count in 7-bit groups, low group first.
    void String(const std::string& s) {
        uint32_t length = static_cast<uint32_t>(Count(s.size()));
        // The high bit marks that another group follows. A length of 300 gives AC, then 300 >> 7 =
        // 2 gives 02; lengths up to 127 take one byte.
        while (length >= 0x80) {
            Byte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<uint8_t>(length));
        _out.insert(_out.end(), s.begin(), s.end());
    }

    // The id of the record that first described a class, and that record itself, borrowed from the
    // graph for comparing shapes.
    struct ClassMetadata {
        int32_t Id;
        const Nrbf::Record* Shape;
    };

    std::vector<uint8_t> _out;
    int32_t _nextId = 1;
    const void* _previous = nullptr;
    int32_t _previousId = 0;
    int _depth = 0;
    std::unordered_map<const void*, int32_t> _ids;
    std::unordered_map<std::string, int32_t> _libraries;
    std::unordered_map<std::string, ClassMetadata> _classes;
    ClassMetadata _lastClass{0, nullptr};  // the entry of _classes last looked up
    // Objects that have an id but no body yet, in order of first reference.
    std::deque<std::pair<Value, int32_t>> _queue;
};

}  // namespace

std::vector<uint8_t> Writer::Serialize(const Value& root) {
    return GraphWriter().Run(root);
}

std::vector<uint8_t> Writer::SerializeToBuffer(const Value& root) {
    std::vector<uint8_t> bytes = Serialize(root);
    // A graph of 300 bytes is padded to 512, while one of exactly 256 gets no padding.
    size_t capacity = 256;
    while (capacity < bytes.size()) capacity *= 2;
    bytes.resize(capacity, 0);
    return bytes;
}

}  // namespace Platform::Nrbf
