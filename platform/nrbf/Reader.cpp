/*
 * Decodes a .NET binary serialization stream into a graph of records, arrays, strings and
 * primitives. Run reads the records once, front to back: an object becomes a node filed under its
 * id, and a reference becomes a fixup, since its target may come later in the stream. After the
 * end record, Resolve checks the graph as a whole, fills the fixups in and returns the root. A
 * GraphReader holds the position, memory budget and id tables of one stream, so each call to
 * Deserialize makes its own.
 */
#include "platform/nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Record.h"
#include "platform/nrbf/RecordType.h"

namespace Platform::Nrbf {

namespace {

// No real index can reach this value, so it marks an object without a parent, an unused id slot
// and a target not yet looked up.
constexpr size_t NoNode = std::numeric_limits<size_t>::max();

// Lengths and counts come from the input, so the rule to keep when adding a record kind is Need
// before consuming bytes and Charge before allocating for them.
class GraphReader {
public:
    // The budget grows with the input between a floor and a ceiling. With a factor of 10, a floor
    // of 1000 and a ceiling of 5000, an input of 50 bytes gets 1000, one of 300 gets 3000 and one
    // of 900 gets 5000. The ceiling is applied last, so it wins over a higher floor. The limit on
    // expanded values has a floor but no ceiling.
    GraphReader(std::span<const uint8_t> in, const ReaderLimits& limits)
        : _in(in),
          _limits(limits),
          _budget(std::min(limits.AllocationCeiling,
                           std::max(limits.AllocationFloor, Scaled(limits.AllocationPerInputByte, in.size())))),
          _expandedLimit(
              std::max(limits.ExpandedValuesFloor, Scaled(limits.ExpandedValuesPerInputByte, in.size()))) {}

    Value Run(size_t& consumed) {
        if (ReadByte() != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            Fail("missing serialization header");
        const int32_t rootId = ReadInt32();
        ReadInt32();  // header id: no headers are read
        // The two numbers are read in stream order because || evaluates its left side first.
        if (ReadInt32() != 1 || ReadInt32() != 0) Fail("unknown format version");
        for (;;) {
            const auto type = static_cast<RecordType>(ReadByte());
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            // The index is taken before the push_back below and still matches it, because objects
            // nested in this one are stored in their parents and add nothing to _topLevel.
            Slot slot = ReadObject(type, {NoNode, _topLevel.size()}, false);
            if (slot.Node == NoNode) Fail("a top-level record must be a class, an array or a string");
            _topLevel.push_back(std::move(slot.Result));
        }
        // Set before Resolve, to the position just after the end record. Bytes beyond it are not
        // examined.
        consumed = _pos;
        return Resolve(rootId);
    }

private:
    // What one value record gave: a value, a reference to resolve, or a run of nulls.
    struct Slot {
        // Stays null when the slot is a reference or a run of nulls.
        Value Result;
        // Zero can mean "no reference" because ReadSlot rejects a reference to id 0.
        int32_t Reference = 0;
        int64_t Nulls = 0;
        size_t Node = NoNode;  // the record, array or string node it created
    };

    // Where a new object's value is kept: in the node it was created inline in, as that
    // record's member or that array's item number Slot, or at top level, as _topLevel[Slot].
    struct Home {
        size_t Parent;  // or NoNode
        size_t Slot;
    };

    // One object of the graph, not owning it (its home does). A string stays a view of the
    // input until a reference needs a copy; its first value was made where it was read.
    struct Node {
        Home At;
        // At most one of Record and Array is set; when both are null the node is a string. The
        // pointers stay valid while the owning value moves between containers, as the object
        // itself does not move.
        Nrbf::Record* Record;
        Nrbf::Array* Array;
        std::string_view String;
    };

    // A member or array item waiting for the object it refers to. Exactly one of InRecord and
    // InArray is set, and From gives Resolve the start of the graph edge.
    struct Fixup {
        size_t From;  // node holding the slot
        Nrbf::Record* InRecord;
        Nrbf::Array* InArray;
        size_t Index;
        int32_t Target;
        size_t TargetNode = NoNode;
    };

    // The layout of a class, read once and kept under the id of the object that first carried it.
    // Names[i] and Types[i] describe the same member.
    struct ClassInfo {
        std::string TypeName;
        std::string LibraryName;
        std::vector<std::string> Names;
        std::vector<MemberType> Types;
        size_t InstanceBytes = 0;  // what each instance's copies of the names and types take
    };

    static size_t Scaled(size_t factor, size_t size) {
        // Multiplication that saturates instead of wrapping. Dividing by at least 1 keeps a factor
        // of 0 legal; it gives 0.
        return size > std::numeric_limits<size_t>::max() / std::max<size_t>(factor, 1)
                   ? std::numeric_limits<size_t>::max()
                   : factor * size;
    }

    [[noreturn]] void Fail(const std::string& why) const {
        throw NrbfError("malformed object graph at byte " + std::to_string(_pos) + ": " + why);
    }

    void Charge(size_t bytes) {
        // Compares with what is left rather than adding, so a huge request cannot overflow: with a
        // budget of 100 and 90 used, 20 fails against 10. As _used never passes _budget, the
        // subtraction does not wrap.
        if (bytes > _budget - _used)
            Fail("the result would take more than " + std::to_string(_budget) + " bytes of memory, " +
                 (_budget == _limits.AllocationCeiling ? "the reader's ceiling" : "the limit for an input of this size"));
        _used += bytes;
    }

    void Need(size_t bytes) const {
        // The same form as in Charge: _pos stays within the input, so the difference is the number
        // of bytes left.
        if (bytes > _in.size() - _pos) Fail("unexpected end of data");
    }

    uint8_t ReadByte() {
        Need(1);
        return _in[_pos++];
    }

    uint64_t ReadLittle(size_t bytes) {
        Need(bytes);
        uint64_t v = 0;
        // Puts the lowest byte first whatever the host's byte order: the bytes 01 02 give 0x0201,
        // which is 513.
        for (size_t i = 0; i < bytes; ++i) v |= uint64_t{_in[_pos + i]} << (8 * i);
        _pos += bytes;
        return v;
    }

    int32_t ReadInt32() { return static_cast<int32_t>(static_cast<uint32_t>(ReadLittle(4))); }

    int32_t ReadCount(const char* what) {
        const int32_t n = ReadInt32();
        if (n < 0) Fail(std::string("negative ") + what);
        return n;
    }

    int32_t ReadObjectId() {
        const int32_t id = ReadInt32();
        if (id == 0) Fail("object id 0");
        // Objects and libraries share one id space, and ReadLibrary makes the matching check. The
        // id is not registered until AddNode, so no other object may be read between the two
        // calls.
        if (FindObject(id) != NoNode || (!_libraries.empty() && _libraries.count(id) != 0))
            Fail("object id " + std::to_string(id) + " used twice");
        return id;
    }

    // Writers number objects densely from 1, and nested value types by the negated number, so
    // ids of a magnitude up to the input size index a table per sign (no more slots than input
    // bytes each); any other id goes to a hash map.
    static size_t Magnitude(int32_t id) { return static_cast<size_t>(id < 0 ? -int64_t{id} : int64_t{id}); }
    // An input of 100 bytes makes the ids from -100 to 100, except 0, dense, while 101 is sparse.
    // The input size is fixed, so an id goes to the same place when inserted and when looked up.
    bool IsDense(int32_t id) const { return id != 0 && Magnitude(id) <= _in.size(); }
    const std::vector<size_t>& DenseTable(int32_t id) const { return id > 0 ? _denseIds : _denseNestedIds; }
    std::vector<size_t>& DenseTable(int32_t id) { return id > 0 ? _denseIds : _denseNestedIds; }

    size_t FindObject(int32_t id) const {
        if (IsDense(id)) {
            const std::vector<size_t>& table = DenseTable(id);
            // A table that has not grown as far as this id cannot hold it.
            return Magnitude(id) < table.size() ? table[Magnitude(id)] : NoNode;
        }
        auto it = _sparseIds.find(id);
        return it == _sparseIds.end() ? NoNode : it->second;
    }

    void InsertObject(int32_t id, size_t node) {
        if (!IsDense(id)) {
            _sparseIds.emplace(id, node);
            return;
        }
        std::vector<size_t>& table = DenseTable(id);
        const size_t index = Magnitude(id);
        if (index >= table.size()) {
            // At least doubles, jumps further if the id needs it, and stops at the largest dense
            // id plus one. With 100 input bytes and a table of 64, id 64 asks for 128 slots and
            // gets 101.
            const size_t grown = std::min(std::max(index + 1, table.size() * 2), _in.size() + 1);
            Charge((grown - table.size()) * sizeof(size_t));
            table.resize(grown, NoNode);
        }
        table[index] = node;
    }

    // A view of the string's bytes in the input, charged as if kept.
    std::string_view ReadString() {
        // The length comes in groups of seven bits, lowest first, with the high bit meaning that
        // another byte follows. The bytes AC 02 give 44 + 2 * 128 = 300. A fifth byte above 7 is
        // refused, which also refuses a continuation bit there, so the loop ends by then.
        uint32_t length = 0;
        // At most five groups; the fifth may hold only the top bits of a 31-bit length.
        for (int shift = 0;; shift += 7) {
            const uint8_t b = ReadByte();
            if (shift == 28 && b > 0x07) Fail("string length over 2 GiB");
            length |= uint32_t{b & 0x7fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        Need(length);
        Charge(length + sizeof(std::string));
        const std::string_view s(reinterpret_cast<const char*>(_in.data() + _pos), length);
        _pos += length;
        return s;
    }

    PrimitiveType ReadPrimitiveType() {
        const auto type = static_cast<PrimitiveType>(ReadByte());
        // Unknown types stop here, which is why SizeOf and ReadPrimitive can later take the result
        // without a check.
        if (!IsSupported(type)) Fail("unsupported primitive type " + std::to_string(static_cast<int>(type)));
        return type;
    }

    // Each case must consume exactly SizeOf(type) bytes, because ReadArray tests the input for a
    // whole primitive array using that size.
    Value ReadPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean: {
                const uint8_t b = ReadByte();
                if (b > 1) Fail("bad Boolean");
                return Value(b == 1);
            }
            case PrimitiveType::Byte:
                return Value(static_cast<uint8_t>(ReadLittle(1)));
            case PrimitiveType::SByte:
                return Value(static_cast<int8_t>(ReadLittle(1)));
            case PrimitiveType::Int16:
                return Value(static_cast<int16_t>(ReadLittle(2)));
            case PrimitiveType::UInt16:
                return Value(static_cast<uint16_t>(ReadLittle(2)));
            case PrimitiveType::Int32:
                return Value(static_cast<int32_t>(ReadLittle(4)));
            case PrimitiveType::UInt32:
                return Value(static_cast<uint32_t>(ReadLittle(4)));
            case PrimitiveType::Int64:
                return Value(static_cast<int64_t>(ReadLittle(8)));
            case PrimitiveType::UInt64:
                return Value(ReadLittle(8));
            case PrimitiveType::Single:
                return Value(std::bit_cast<float>(static_cast<uint32_t>(ReadLittle(4))));
            case PrimitiveType::Double:
                return Value(std::bit_cast<double>(ReadLittle(8)));
            case PrimitiveType::TimeSpan:
                return Value(Engine::TimeSpan{static_cast<int64_t>(ReadLittle(8))});
            case PrimitiveType::DateTime: {
                const uint64_t raw = ReadLittle(8);
                // The low 62 bits hold the ticks and the top two the kind: 0x4000000000000000 is
                // tick 0 with kind 1, so Utc. Masking leaves the ticks non-negative, so only the
                // upper bound needs a test.
                const auto ticks = static_cast<int64_t>(raw & ((uint64_t{1} << 62) - 1));
                if (ticks > Engine::DateTime::MaxTicks) Fail("date-time out of range");
                const uint64_t kind = raw >> 62;  // 3 marks a local time in the ambiguous hour
                return Value(Engine::DateTime{ticks, kind == 0   ? Engine::DateTimeKind::Unspecified
                                                     : kind == 1 ? Engine::DateTimeKind::Utc
                                                                 : Engine::DateTimeKind::Local});
            }
            default:
                Fail("unsupported primitive type");
        }
    }

    void ReadLibrary() {
        const int32_t id = ReadInt32();
        if (id == 0 || _libraries.count(id) != 0 || FindObject(id) != NoNode) Fail("bad library id");
        _libraries.emplace(id, std::string(ReadString()));
    }

    const std::string& LibraryName(int32_t id) {
        auto it = _libraries.find(id);
        if (it == _libraries.end()) Fail("unknown library id " + std::to_string(id));
        return it->second;
    }

    // Reads what follows a type byte: a primitive type, a class name, or a class name and library
    // id. The other kinds carry nothing more. A library has to appear in the stream before a type
    // that names it.
    MemberType ReadTypeInfo(BinaryType kind) {
        MemberType type;
        type.Kind = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                type.Primitive = ReadPrimitiveType();
                break;
            case BinaryType::SystemClass:
                type.TypeName = std::string(ReadString());
                break;
            case BinaryType::Class:
                type.TypeName = std::string(ReadString());
                type.LibraryName = LibraryName(ReadInt32());
                break;
            default:
                break;
        }
        return type;
    }

    BinaryType ReadBinaryType() {
        const uint8_t b = ReadByte();
        if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) Fail("unknown binary type");
        return static_cast<BinaryType>(b);
    }

    // Hands out an index and not a pointer, because _nodes reallocates as it grows. Records and
    // arrays are added before their contents are read, so that nested objects can name their
    // parent as home.
    size_t AddNode(Node node, int32_t id) {
        Charge(sizeof(Node));
        _nodes.push_back(std::move(node));
        const size_t index = _nodes.size() - 1;
        InsertObject(id, index);
        return index;
    }

    // Bounds the recursion from ReadClass and ReadArray through ReadSlot and ReadObject back to
    // them. It sees nesting in the stream only; depth added by references is checked in Resolve.
    struct DepthGuard {
        GraphReader& Reader;
        explicit DepthGuard(GraphReader& r) : Reader(r) {
            if (++Reader._depth > Reader._limits.MaxDepth) Reader.Fail("nesting too deep");
        }
        ~DepthGuard() { --Reader._depth; }
    };

    // A record that creates an object: class, array or string. Returns an empty slot for
    // any other kind (the caller decides whether that kind is allowed).
    Slot ReadObject(RecordType type, Home home, bool inline_) {
        switch (type) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ReadClass(type, home, inline_);
            case RecordType::BinaryObjectString: {
                const int32_t id = ReadObjectId();
                const std::string_view text = ReadString();
                Slot slot;
                slot.Result = Value(std::string(text));
                slot.Node = AddNode({home, nullptr, nullptr, text}, id);
                return slot;
            }
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
            case RecordType::BinaryArray:
                return ReadArray(type, home);
            case RecordType::BinaryLibrary:
            case RecordType::ObjectNull:
            case RecordType::ObjectNullMultiple:
            case RecordType::ObjectNullMultiple256:
            case RecordType::MemberReference:
            case RecordType::MemberPrimitiveTyped:
                // An empty slot has no node, which is how Run notices such a record at top level.
                // ReadSlot handles these kinds itself and does not pass them on.
                return {};
            default:
                Fail("unsupported record kind " + std::to_string(static_cast<int>(type)));
        }
    }

    // The record filling a member or array slot (after any libraries).
    Slot ReadSlot(Home home, bool inArray) {
        auto type = static_cast<RecordType>(ReadByte());
        // A library may stand directly before the object that first uses it, even inside a member
        // or array slot, so it is registered and skipped here.
        while (type == RecordType::BinaryLibrary) {
            ReadLibrary();
            type = static_cast<RecordType>(ReadByte());
        }
        Slot slot;
        switch (type) {
            case RecordType::ObjectNull:
                slot.Nulls = 1;
                break;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                // A run can fill several array items, but a member is a single slot.
                if (!inArray) Fail("a run of nulls outside an array");
                slot.Nulls = type == RecordType::ObjectNullMultiple ? ReadInt32() : ReadByte();
                // The wide form is a signed 32-bit count and may be negative; zero is refused too,
                // as it would fill no slot.
                if (slot.Nulls < 1) Fail("bad null count");
                break;
            case RecordType::MemberReference:
                slot.Reference = ReadInt32();
                if (slot.Reference == 0) Fail("reference to id 0");
                break;
            case RecordType::MemberPrimitiveTyped:
                slot.Result = ReadPrimitive(ReadPrimitiveType());
                break;
            default:
                return ReadObject(type, home, true);
        }
        return slot;
    }

    void Place(const MemberType& type, Slot& slot, size_t from, Nrbf::Record* record, Nrbf::Array* array,
               size_t index) {
        // A reference cannot be type-checked yet, as its target may be unread. The slot stays
        // null, and Resolve repeats the Accepts check when it fills the slot.
        if (slot.Reference != 0) {
            Charge(sizeof(Fixup));
            _fixups.push_back({from, record, array, index, slot.Reference});
            // Keeps a pointer, so the caller has to pass a type that lives until Resolve is done:
            // one in the class metadata or the array's own ElementType, not a local.
            _fixupTypes.push_back(&type);
        } else if (!type.Accepts(slot.Result)) {
            Fail(std::string("a ") + KindName(slot.Result.Kind()) +
                 " where the declared type does not allow it");
        }
    }

    Slot ReadClass(RecordType type, Home home, bool inline_) {
        DepthGuard guard(*this);
        const int32_t id = ReadObjectId();
        const ClassInfo* info = nullptr;
        if (type == RecordType::ClassWithId) {
            const int32_t metadataId = ReadInt32();
            // Repeats of one class usually follow one another.
            if (_lastMetadata && metadataId == _lastMetadataId) {
                info = _lastMetadata;
            } else {
                auto it = _metadata.find(metadataId);
                if (it == _metadata.end()) Fail("ClassWithId names unknown metadata");
                info = it->second.get();
                _lastMetadataId = metadataId;
                _lastMetadata = info;
            }
        } else {
            auto read = std::make_unique<ClassInfo>();
            read->TypeName = ReadString();
            const int32_t count = ReadCount("member count");
            // Tests a claimed count against the input before memory is set aside: a million
            // members need at least two million more bytes.
            Need(static_cast<size_t>(count) * 2);  // a name and a type byte at least
            Charge(static_cast<size_t>(count) * (sizeof(std::string) + sizeof(MemberType)));
            for (int32_t i = 0; i < count; ++i) read->Names.emplace_back(ReadString());
            // The stream lists all names, then all type bytes, then the extra data of each type,
            // so the type bytes must be held until the last group is read.
            std::vector<BinaryType> kinds;
            for (int32_t i = 0; i < count; ++i) kinds.push_back(ReadBinaryType());
            for (BinaryType kind : kinds) read->Types.push_back(ReadTypeInfo(kind));
            // The library id comes after the member types, so it cannot be read together with the
            // class name.
            if (type == RecordType::ClassWithMembersAndTypes) read->LibraryName = LibraryName(ReadInt32());
            // Every instance owns copies of the member names and types.
            read->InstanceBytes = sizeof(Nrbf::Record) + read->TypeName.size() + read->LibraryName.size();
            for (size_t i = 0; i < read->Names.size(); ++i)
                read->InstanceBytes += sizeof(Member) + read->Names[i].size() + read->Types[i].TypeName.size() +
                                       read->Types[i].LibraryName.size();
            info = read.get();
            // Registered before the members are read, so a member of the same class can already
            // refer to this layout by ClassWithId. The pointer in info stays good because the map
            // owns the object through a unique_ptr.
            _metadata.emplace(id, std::move(read));
        }
        // Charged for each instance and not just for the first, since a short ClassWithId record
        // still produces a full set of names and types.
        Charge(info->InstanceBytes);
        RecordPtr record = Nrbf::Record::Make(info->TypeName, info->LibraryName, inline_);
        record->Members.reserve(info->Names.size());
        const size_t node = AddNode({home, record.get(), nullptr, {}}, id);
        for (size_t i = 0; i < info->Names.size(); ++i) {
            // The metadata outlives the reader's fixups, so a reference's type may point into it.
            const MemberType& memberType = info->Types[i];
            // The value of a primitive member follows directly, with no record type byte before
            // it, so ReadSlot would misread it.
            if (memberType.Kind == BinaryType::Primitive) {
                record->Members.push_back(Member{info->Names[i], memberType, ReadPrimitive(memberType.Primitive)});
                continue;
            }
            // The home index i is right because each pass adds exactly one member, whether a
            // value, a null or a reference.
            Slot slot = ReadSlot({node, i}, false);
            // Has to come before the push_back, which moves the value that Place inspects.
            Place(memberType, slot, node, record.get(), nullptr, i);
            record->Members.push_back(Member{info->Names[i], memberType, std::move(slot.Result)});
        }
        Slot slot;
        slot.Result = Value(std::move(record));
        slot.Node = node;
        return slot;
    }

    Slot ReadArray(RecordType type, Home home) {
        DepthGuard guard(*this);
        const int32_t id = ReadObjectId();
        MemberType element;
        if (type == RecordType::BinaryArray) {
            if (ReadByte() != 0) Fail("only single-dimensional arrays with lower bound 0 are supported");
            if (ReadInt32() != 1) Fail("bad array rank");
        }
        // The length comes before the element type, also in the general array record, so it is
        // read ahead of the switch.
        const int32_t length = ReadCount("array length");
        switch (type) {
            case RecordType::ArraySinglePrimitive:
                element = MemberType::Of(ReadPrimitiveType());
                break;
            case RecordType::ArraySingleObject:
                element = MemberType::Object();
                break;
            case RecordType::ArraySingleString:
                element = MemberType::String();
                break;
            default:
                element = ReadTypeInfo(ReadBinaryType());
                break;
        }
        if (element.Kind == BinaryType::ObjectArray || element.Kind == BinaryType::StringArray ||
            element.Kind == BinaryType::PrimitiveArray)
            Fail("arrays of arrays are not supported");
        ArrayPtr array = Nrbf::Array::Make(element);
        const size_t node = AddNode({home, nullptr, array.get(), {}}, id);
        const auto total = static_cast<size_t>(length);
        if (element.Kind == BinaryType::Primitive) {
            // Checked before the reserve: 1000 Int64 items need 8000 bytes still in the input.
            Need(total * SizeOf(element.Primitive));
            Charge(total * sizeof(Value));
            array->Items.reserve(total);
            for (size_t i = 0; i < total; ++i) array->Items.push_back(ReadPrimitive(element.Primitive));
        } else {
            // The claimed length is not reserved here, because nothing has yet shown that the
            // input backs it; the array grows as slots are read.
            while (array->Items.size() < total) {
                Slot slot = ReadSlot({node, array->Items.size()}, true);
                const size_t count = slot.Nulls > 0 ? static_cast<size_t>(slot.Nulls) : 1;
                // With a length of 10 and 7 items in place, a run of 4 nulls fails because 3 slots
                // are left.
                if (count > total - array->Items.size()) Fail("more items than the array's length");
                // A few bytes can encode a very long run of nulls, so the charge comes before the
                // resize.
                Charge(count * sizeof(Value));
                if (slot.Nulls > 0) {
                    array->Items.resize(array->Items.size() + count);
                    continue;
                }
                // Passes the array's own copy of the element type, because a fixup keeps the
                // pointer after the local one is gone.
                Place(array->ElementType, slot, node, nullptr, array.get(), array->Items.size());
                array->Items.push_back(std::move(slot.Result));
            }
        }
        Slot slot;
        slot.Result = Value(std::move(array));
        slot.Node = node;
        return slot;
    }

    size_t NodeOf(int32_t id) const {
        const size_t node = FindObject(id);
        if (node == NoNode) throw NrbfError("malformed object graph: reference to unknown id " + std::to_string(id));
        return node;
    }

    // Checks the graph reached from the root for cycles, depth and size as a tree, before any
    // reference links nodes, then fills the references in.
    Value Resolve(int32_t rootId) {
        const size_t root = FindObject(rootId);
        if (root == NoNode)
            throw NrbfError("malformed object graph: the root id " + std::to_string(rootId) +
                            " names no object");
        // Runs over every fixup, so a reference to an unknown id is an error even in an object
        // that the root does not reach.
        for (Fixup& f : _fixups) f.TargetNode = NodeOf(f.Target);
        // Each node's edges, in one array: the nodes created inline in it, then its references.
        const size_t count = _nodes.size();
        // Counts edges one place to the right, then sums them into start offsets. Three nodes with
        // 2, 0 and 1 edges give 0, 2, 2, 3, so node 0 owns edges 0 and 1, node 1 none and node 2
        // edge 2.
        std::vector<size_t> first(count + 1, 0);
        for (const Node& n : _nodes)
            if (n.At.Parent != NoNode) ++first[n.At.Parent + 1];
        for (const Fixup& f : _fixups) ++first[f.From + 1];
        for (size_t i = 0; i < count; ++i) first[i + 1] += first[i];
        std::vector<size_t> edges(first[count]);
        {
            // A working copy of the offsets that advances as edges are written, leaving first
            // intact for edgesOf.
            std::vector<size_t> next(first.begin(), first.end() - 1);
            for (size_t i = 0; i < count; ++i)
                if (_nodes[i].At.Parent != NoNode) edges[next[_nodes[i].At.Parent]++] = i;
            for (const Fixup& f : _fixups) edges[next[f.From]++] = f.TargetNode;
        }
        const auto edgesOf = [&](size_t node) {
            return std::span<const size_t>(edges.data() + first[node], first[node + 1] - first[node]);
        };

        // Open nodes are on the current path, so meeting one again is a cycle. A Done node is
        // merely shared, and its height and size are reused without another walk.
        enum : uint8_t { Unseen, Open, Done };
        std::vector<uint8_t> state(_nodes.size(), Unseen);
        std::vector<size_t> height(_nodes.size(), 0), expanded(_nodes.size(), 0);
        // The walk keeps its own stack, so long reference chains do not use up the call stack.
        std::vector<std::pair<size_t, size_t>> stack{{root, 0}};
        state[root] = Open;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            const auto children = edgesOf(node);
            if (next < children.size()) {
                const size_t child = children[next++];
                if (state[child] == Open) throw NrbfError("malformed object graph: a reference cycle");
                if (state[child] == Unseen) {
                    if (static_cast<int>(stack.size()) >= _limits.MaxDepth)
                        throw NrbfError("malformed object graph: nesting too deep");
                    state[child] = Open;
                    // May reallocate the stack and leave node and next dangling, so the loop
                    // starts over without touching them.
                    stack.emplace_back(child, 0);
                }
                continue;
            }
            // Reached once all children are Done. Shared objects count each time they are referred
            // to: a record whose 10 members all refer to one array of 100 integers counts 11 + 10
            // * 101 = 1021.
            size_t h = 0, size = SlotCount(_nodes[node]);
            for (size_t child : children) {
                h = std::max(h, height[child]);
                // Sticks at the limit plus one instead of overflowing. A finished child is within
                // the limit, or the walk would have thrown, so the subtraction does not wrap.
                size = size > _expandedLimit - expanded[child] ? _expandedLimit + 1 : size + expanded[child];
            }
            height[node] = h + 1;
            expanded[node] = std::min(size, _expandedLimit + 1);
            // The stack size alone misses a long path that enters a node already finished; the
            // stored heights include it.
            if (height[node] > static_cast<size_t>(_limits.MaxDepth))
                throw NrbfError("malformed object graph: nesting too deep");
            if (expanded[node] > _expandedLimit)
                throw NrbfError("malformed object graph: too many values by reference");
            state[node] = Done;
            stack.pop_back();
        }

        // Nodes the root does not reach are dropped; linking them could close a cycle.
        for (size_t i = 0; i < _fixups.size(); ++i) {
            const Fixup& f = _fixups[i];
            if (state[f.From] != Done) continue;
            const Node& n = _nodes[f.TargetNode];
            // Each reference to a string makes a new copy, so each one is charged. Records and
            // arrays are shared and add nothing.
            if (n.Array == nullptr && n.Record == nullptr) Charge(n.String.size());
            Value target = ValueOf(n);
            // The check that Place put off, now that the target is known. _fixupTypes[i] belongs
            // to _fixups[i].
            if (!_fixupTypes[i]->Accepts(target))
                throw NrbfError("malformed object graph: a reference to an object of the wrong kind");
            if (f.InRecord)
                f.InRecord->Members[f.Index].Value = std::move(target);
            else
                f.InArray->Items[f.Index] = std::move(target);
        }
        const Node& n = _nodes[root];
        // Moving empties the top-level slot, so this must stay after the fixups, which read from
        // it. A root that is a string, or was created inside another object, goes through ValueOf.
        if (n.At.Parent == NoNode && (n.Record || n.Array)) return std::move(_topLevel[n.At.Slot]);
        return ValueOf(n);
    }

    // A new value for a reference to the node: the same record or array, a copy of a string.
    Value ValueOf(const Node& node) const {
        if (!node.Record && !node.Array) return Value(std::string(node.String));
        // The home slot was filled when the object was read. It is not itself a fixup's slot, so
        // the order in which fixups are filled does not matter.
        if (node.At.Parent == NoNode) return _topLevel[node.At.Slot];
        const Node& parent = _nodes[node.At.Parent];
        return parent.Record ? parent.Record->Members[node.At.Slot].Value : parent.Array->Items[node.At.Slot];
    }

    static size_t SlotCount(const Node& node) {
        // One for the object and one for each slot: a record with 3 members counts 4.
        if (node.Record) return 1 + node.Record->Members.size();
        if (node.Array) return 1 + node.Array->Items.size();
        return 1;
    }

    std::span<const uint8_t> _in;
    size_t _pos = 0;
    ReaderLimits _limits;
    size_t _budget;
    // Only grows; memory released while reading is not given back to the budget.
    size_t _used = 0;
    size_t _expandedLimit;
    int _depth = 0;
    std::vector<Node> _nodes;
    std::vector<Value> _topLevel;  // the values of the objects not created inline
    std::vector<Fixup> _fixups;
    // Parallel to _fixups, so the two must be appended to together.
    std::vector<const MemberType*> _fixupTypes;
    std::vector<size_t> _denseIds;                       // object id -> node, NoNode where unused
    std::vector<size_t> _denseNestedIds;                 // the same for negative ids, by magnitude
    std::unordered_map<int32_t, size_t> _sparseIds;      // ids beyond the dense table
    std::unordered_map<int32_t, std::string> _libraries;
    // Held by pointer because _lastMetadata and _fixupTypes refer into the entries while the map
    // may rehash.
    std::unordered_map<int32_t, std::unique_ptr<const ClassInfo>> _metadata;
    int32_t _lastMetadataId = 0;
    // Null until the first ClassWithId, and _lastMetadataId means nothing before then.
    const ClassInfo* _lastMetadata = nullptr;
};

}  // namespace

Value Reader::Deserialize(std::span<const uint8_t> bytes, size_t& consumed, const ReaderLimits& limits) {
    // Strings are copied into the result, so the input needs to live only until this returns.
    return GraphReader(bytes, limits).Run(consumed);
}

Value Reader::Deserialize(std::span<const uint8_t> bytes, const ReaderLimits& limits) {
    size_t consumed = 0;
    // Drops the end position, so a caller of this overload is not told about bytes after the end
    // record.
    return Deserialize(bytes, consumed, limits);
}

}  // namespace Platform::Nrbf
