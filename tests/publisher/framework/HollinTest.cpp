/*
 * Tests the key-value store over its two backings, settings text and a file: values come back with
 * their type, damaged data opens as an empty store with an error, and what could not be read is
 * kept aside at the next save. Typically one store writes, a second is opened under the same name,
 * and errors shows what the open reported. PutBytes and StoredBytes reach the backing beneath the
 * store, so a test can plant records the store itself would not write. HollinBackingTest cases run
 * once for each backing.
 */
#include "publisher/framework/Hollin.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/storage/Files.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Pkcs7.h"
#include "platform/crypto/Rijndael.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/nrbf/Collections.h"
#include "platform/nrbf/Record.h"
#include "platform/nrbf/Writer.h"
#include "publisher/framework/HollinPersistentPath.h"
#include "publisher/framework/HollinSettingsStore.h"
#include "tests/publisher/framework/HollinFixture.h"

namespace {

using namespace OrvendellGames::HollinModule;
using Platform::Crypto::Bytes;
namespace Nrbf = Platform::Nrbf;

// A module record stored through its own converter.
struct Badge {
    std::string Name;
    int32_t Count = 0;
    friend bool operator==(const Badge&, const Badge&) = default;
};

}  // namespace

// The store converts a type to a node tree and back through HollinValue, so specializing it makes
// a type storable. A specialization must sit in a namespace that encloses the template, which is
// why the anonymous namespace closes before it and reopens after it.
template <>
struct OrvendellGames::HollinModule::HollinValue<Badge> {
    static Nrbf::Value ToValue(const Badge& b) {
        auto r = Nrbf::Record::Make("Game.Badge", "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        r->Add("Name", Nrbf::MemberType::String(), b.Name).Add("Count", Nrbf::Value(b.Count));
        return r;
    }
    static Badge FromValue(const Nrbf::Value& v) {
        const auto& r = v.AsRecord();
        // Without this check a record of another type that happens to have both members would read
        // as a badge.
        if (r.TypeName != "Game.Badge") throw Nrbf::NrbfError("not a badge");
        return {r.Get("Name").AsString(), r.Get("Count").Get<int32_t>()};
    }
};

namespace {

// A record whose member does not fit its declared type: the serializer refuses it.
struct Broken {};

}  // namespace

template <>
struct OrvendellGames::HollinModule::HollinValue<Broken> {
    static Nrbf::Value ToValue(const Broken&) {
        auto r = Nrbf::Record::Make("Game.Broken");
        // The member is declared Int32 but holds text. Building the record succeeds, and so does
        // Set; the mismatch shows only when Save writes the graph.
        r->Add("x", Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int32), Nrbf::Value("text"));
        return r;
    }
    static Broken FromValue(const Nrbf::Value&) { return {}; }
};

namespace {

enum class Backing { Settings, File };

struct Opened {
    Hollin::Ptr Store;
    std::vector<HollinError> Errors;
};

class HollinTest : public FrameworkTesting::HollinFixture {
protected:
    // Each call makes a new store that reads the backing afresh. Since errors is cleared first, it
    // starts with what this open reports, but a store from an earlier call that is still alive
    // adds to the same vector when it fails.
    Hollin::Ptr Open(Backing backing, bool autoSave = false) {
        errors.clear();
        auto onError = [this](HollinError e) { errors.push_back(e); };
        return backing == Backing::Settings ? Hollin::SettingsStore("store", onError, autoSave)
                                            : Hollin::PersistentPath("store", onError, autoSave);
    }
    // Must match the name the store derives itself: the key plus .hollin in the persistent folder.
    std::string FilePath() const { return (folder / "store.hollin").string(); }
    // The record as the backing holds it.
    Bytes StoredBytes(Backing backing) const {
        // Settings hold text, so the record is Base64 there, while the file holds the bytes as
        // they are.
        if (backing == Backing::Settings)
            return Platform::Crypto::Base64::Decode(Engine::PlayerPrefs::GetString("store"));
        return Engine::Files::ReadAllBytes(FilePath()).Value;
    }
    void PutBytes(Backing backing, const Bytes& bytes) {
        if (backing == Backing::Settings)
            Engine::PlayerPrefs::SetString("store", Platform::Crypto::Base64::Encode(bytes));
        else
            ASSERT_TRUE(Engine::Files::WriteAllBytes(FilePath(), bytes));
    }
    // Needs a pass phrase to be present: either the assets, whose root the fixture's SetUp sets,
    // or an override.
    static std::string PassPhrase() { return *HollinSettings::PassPhrase(); }
    // Names in the persistent folder that start with the prefix, sorted.
    std::vector<std::string> Entries(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename());
        // A directory iterator promises no order, and callers index the result or compare it
        // whole.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<HollinError> errors;
};

class HollinBackingTest : public HollinTest, public ::testing::WithParamInterface<Backing> {};

TEST_P(HollinBackingTest, EveryValueTypeAndRecordRoundTrips) {
    const auto when = Engine::DateTime::FromParts(2026, 3, 14, 15, 9, 26, 535, Engine::DateTimeKind::Utc);
    {
        // This store is gone at the end of the block, so the checks below see only what reached
        // the backing.
        auto store = Open(GetParam());
        store->Set("flag", true);
        store->Set<int32_t>("int", -42);
        store->Set("double", 2.5);
        // Above the signed 64-bit maximum of about 9.22e18, so a detour through a signed type
        // would show.
        store->Set<uint64_t>("level", 18'000'000'000'000'000'000ull);
        store->Set("when", when);
        store->Set("text", "héllo");
        store->Set("badge", Badge{"gold", 3});
        store->Set<int32_t>("int", 7);  // replaces, one entry
        EXPECT_EQ(store->storedValues.Count(), 7u);
        store->Save();
    }
    auto store = Open(GetParam());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(store->storedValues.Count(), 7u);
    EXPECT_TRUE(store->Get<bool>("flag"));
    EXPECT_EQ(store->Get<int32_t>("int"), 7);
    EXPECT_EQ(store->Get<double>("double"), 2.5);
    EXPECT_EQ(store->Get<uint64_t>("level"), 18'000'000'000'000'000'000ull);
    EXPECT_EQ(store->Get<Engine::DateTime>("when").Ticks, when.Ticks);
    EXPECT_EQ(store->Get<Engine::DateTime>("when").Kind, Engine::DateTimeKind::Utc);
    EXPECT_EQ(store->Get<std::string>("text"), "héllo");
    EXPECT_EQ(store->Get<Badge>("badge"), (Badge{"gold", 3}));
    EXPECT_EQ(store->storedValues.ItemAt(0).first, "flag");  // insertion order survives
}

TEST_P(HollinBackingTest, EmptyStoreSavesARecordThatReadsBackEmpty) {
    Open(GetParam())->Save();
    const Bytes stored = StoredBytes(GetParam());
    // 64 bytes are salt and IV. Even an empty map has a graph to encrypt, so at least one 32-byte
    // block follows, and the rest must be whole blocks.
    EXPECT_GE(stored.size(), 64u + 32u);
    EXPECT_EQ((stored.size() - 64) % 32, 0u);
    EXPECT_TRUE(Open(GetParam())->storedValues.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_P(HollinBackingTest, TwoSavesOfTheSameMapDifferButReadBackEqual) {
    auto store = Open(GetParam());
    store->Set("a", 1);
    store->Set("b", "two");
    store->Save();
    const Bytes first = StoredBytes(GetParam());
    store->Save();
    const Bytes second = StoredBytes(GetParam());
    EXPECT_NE(first, second);
    // Salt (bytes 0 to 31) and IV (32 to 63) are compared apart, so reusing either one fails even
    // if the other is fresh.
    EXPECT_NE(Bytes(first.begin(), first.begin() + 32), Bytes(second.begin(), second.begin() + 32));
    EXPECT_NE(Bytes(first.begin() + 32, first.begin() + 64), Bytes(second.begin() + 32, second.begin() + 64));
    // The bytes can't be compared, so each record is put back in turn and the maps they decode to
    // are compared.
    PutBytes(GetParam(), first);
    const auto readFirst = Open(GetParam())->storedValues;
    PutBytes(GetParam(), second);
    EXPECT_EQ(Open(GetParam())->storedValues, readFirst);
    EXPECT_EQ(readFirst, store->storedValues);
}

TEST_P(HollinBackingTest, AutoSaveWritesOnEverySetAndOtherwiseOnlyOnSave) {
    auto manual = Open(GetParam(), false);
    manual->Set("a", 1);
    // The second store reads the backing and not the first store's memory, so the unsaved value is
    // invisible to it.
    EXPECT_TRUE(Open(GetParam())->storedValues.empty());
    auto automatic = Open(GetParam(), true);
    automatic->Set("a", 2);
    EXPECT_EQ(Open(GetParam())->Get<int32_t>("a"), 2);
}

// Builds records the store must refuse, each from valid pieces with one thing wrong.
struct UnreadableCase {
    const char* Name;
    std::function<Bytes(const std::string& passPhrase)> Make;
};

// Lays out salt, IV and ciphertext as the Encryptor does, but takes plaintext that is already
// padded, so a test can choose the padding bytes. The length must be a multiple of 32, because the
// raw cipher adds nothing to fill the last block.
Bytes EncryptRaw(const std::string& passPhrase, const Bytes& paddedPlaintext) {
    const Bytes salt = Platform::Crypto::SecureRandom::Generate(32);
    const Bytes iv = Platform::Crypto::SecureRandom::Generate(32);
    const Platform::Crypto::Rijndael cipher(Encryptor::DeriveKey(passPhrase, salt), 32);
    Bytes out = salt;
    out.insert(out.end(), iv.begin(), iv.end());
    const Bytes ct = cipher.EncryptCbcRaw(paddedPlaintext, iv);
    out.insert(out.end(), ct.begin(), ct.end());
    return out;
}

Bytes Graph(const Nrbf::Value& root) { return Nrbf::Writer::SerializeToBuffer(root); }

// Value and count are independent here, which valid PKCS #7 does not allow. Adding 32 bytes leaves
// the length's remainder by the block size unchanged, so the padding is the only thing wrong.
Bytes WithPad(Bytes plain, uint8_t padValue, size_t padLength) {
    plain.insert(plain.end(), padLength, padValue);
    return plain;
}

// Built at the first call and then shared. Callers that change the bytes work on a copy, as
// WithPad does by taking its argument by value.
const Bytes& ValidPlain() {
    static const Bytes plain = Graph(Nrbf::Collections::MakeObjectDictionary({{"a", Nrbf::Value(int32_t{1})}}));
    return plain;
}

// The cases stop a read at different stages: the length (63 is one byte short of salt plus IV),
// whole blocks, the key, the padding, and finally the graph itself.
const UnreadableCase kUnreadable[] = {
    {"SixtyThreeBytes", [](const std::string&) { return Platform::Crypto::SecureRandom::Generate(63); }},
    {"CiphertextNotWholeBlocks",
     [](const std::string& pp) {
         Bytes b = Encryptor::Encrypt(ValidPlain(), pp);
         b.resize(b.size() - 1);
         return b;
     }},
    {"OtherPassPhrase", [](const std::string&) { return Encryptor::Encrypt(ValidPlain(), std::string(100, 'Z')); }},
    {"PadValueZero", [](const std::string& pp) { return EncryptRaw(pp, WithPad(ValidPlain(), 0, 32)); }},
    {"PadValueOverBlock", [](const std::string& pp) { return EncryptRaw(pp, WithPad(ValidPlain(), 33, 32)); }},
    {"PadBytesUnequal",
     [](const std::string& pp) {
         // The last byte asks for four padding bytes of value 4, but the last four bytes are 4 4 3
         // 4, so a check of the last byte alone would accept this.
         Bytes p = WithPad(ValidPlain(), 4, 32);
         p[p.size() - 2] = 3;
         return EncryptRaw(pp, p);
     }},
    {"RootIsAString", [](const std::string& pp) { return Encryptor::Encrypt(Graph(Nrbf::Value("x")), pp); }},
    {"DictionaryOfInts",
     [](const std::string& pp) {
         // The content is well formed, but the values are declared Int32 where the store's own
         // dictionary holds objects. The declared type alone must be enough to refuse it.
         return Encryptor::Encrypt(
             Graph(Nrbf::Collections::MakeDictionary(Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int32),
                                                     {{"a", Nrbf::Value(int32_t{1})}})),
             pp);
     }},
    {"GarbageGraph", [](const std::string& pp) { return Encryptor::Encrypt(Bytes(256, 0x7f), pp); }},
};

// Graphs whose values share nodes, as an edited file (or one value stored under two keys) has.
struct SharedCase {
    const char* Name;
    std::function<Nrbf::Value()> Make;
    const char* Key;       // a key whose value (or its member Member, when set) must come back whole ...
    const char* Member;
    Nrbf::Value Expected;  // ... as this
};

// Points the value of one entry at another entry's pair, written by reference so that both
// places in the graph are one node.
Nrbf::Value PointEntryAtPair(const Nrbf::RecordPtr& dictionary, size_t entry, size_t pair) {
    // Edits the pairs inside the given dictionary. With entry 1 and pair 0, the value of b becomes
    // the whole pair of a, so the shared text is then found in the member named value of what b
    // holds.
    auto& pairs = dictionary->Find("KeyValuePairs")->AsArray().Items;
    pairs[pair].AsRecord().IsValueType = false;
    *pairs[entry].AsRecord().Find("value") = pairs[pair];
    return dictionary;
}

Nrbf::Value Score(int32_t points) {
    auto r = Nrbf::Record::Make("Game.Score", "Game");
    r->Add("Points", Nrbf::Value(points));
    return r;
}

// In the first case b holds the pair of a. In the second a holds the pair of b, and b's own score
// must still arrive whole. In the third both keys lead to one record.
const SharedCase kShared[] = {
    {"ValueIsAnEarlierPair",
     [] {
         return PointEntryAtPair(
             Nrbf::Collections::MakeObjectDictionary({{"a", Nrbf::Value("shared text")}, {"b", nullptr}}), 1, 0);
     },
     "b", "value", Nrbf::Value("shared text")},
    {"ValueIsALaterPair",
     [] {
         return PointEntryAtPair(Nrbf::Collections::MakeObjectDictionary({{"a", nullptr}, {"b", Score(7)}}), 0, 1);
     },
     "b", nullptr, Score(7)},
    {"OneRecordUnderTwoKeys",
     [] {
         const Nrbf::Value score = Score(3);
         return Nrbf::Value(Nrbf::Collections::MakeObjectDictionary({{"a", score}, {"b", score}}));
     },
     "b", nullptr, Score(3)},
};

// True when a record or array of the value is a null node (what a moved-from value leaves).
bool HasNullNode(const Nrbf::Value& v) {
    // A value of another kind gives nothing for either TryGet and ends as false. Visited nodes are
    // not remembered, so the value must not contain itself.
    if (auto r = v.TryGet<Nrbf::RecordPtr>()) {
        if (!*r) return true;
        for (const auto& m : (*r)->Members)
            if (HasNullNode(m.Value)) return true;
    }
    if (auto a = v.TryGet<Nrbf::ArrayPtr>()) {
        if (!*a) return true;
        for (const auto& item : (*a)->Items)
            if (HasNullNode(item)) return true;
    }
    return false;
}

TEST_P(HollinBackingTest, ValuesThatShareNodesLoadWholeAndSaveAgain) {
    for (const auto& c : kShared) {
        SCOPED_TRACE(c.Name);
        PutBytes(GetParam(), Encryptor::Encrypt(Graph(c.Make()), PassPhrase()));
        auto store = Open(GetParam());
        EXPECT_TRUE(errors.empty());
        ASSERT_EQ(store->storedValues.Count(), 2u);
        for (const auto& [key, value] : store->storedValues) EXPECT_FALSE(HasNullNode(value)) << key;
        const auto value = store->Get<Nrbf::Value>(c.Key);
        // With Member set, the expected value lies one level down, inside the pair that became the
        // value.
        EXPECT_EQ(c.Member ? value.AsRecord().Get(c.Member) : value, c.Expected);
        // Each value is its own: changing one record leaves the other key's alone.
        const auto loaded = store->storedValues;
        if (auto* r = store->storedValues.Find("a")->TryGet<Nrbf::RecordPtr>()) (*r)->Members.clear();
        EXPECT_EQ(*store->storedValues.Find("b"), *loaded.Find("b"));
        store->storedValues = loaded;
        store->Save();
        auto again = Open(GetParam());
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(again->storedValues, loaded);
    }
}

TEST_P(HollinBackingTest, UnreadableRecordsOpenEmptyWithCorruptedFile) {
    for (const auto& c : kUnreadable) {
        SCOPED_TRACE(c.Name);
        // Open clears errors, but the captured log would carry the previous case's line into this
        // one and let the last check pass wrongly.
        Engine::Log::ClearCaptured();
        PutBytes(GetParam(), c.Make(PassPhrase()));
        auto store = Open(GetParam());
        EXPECT_TRUE(store->storedValues.empty());
        // Exactly one report for each open, whichever stage refused the record.
        EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
        EXPECT_TRUE(Logged("Error raised at deserialization process "));
    }
}

TEST_P(HollinBackingTest, AValidRecordBuiltByHandReads) {
    // The same construction as the refused cases, with correct padding, is accepted.
    PutBytes(GetParam(), EncryptRaw(PassPhrase(), Platform::Crypto::Pkcs7::Pad(ValidPlain(), 32)));
    // Backs up the padding cases: if EncryptRaw built bad records, those would be refused for the
    // wrong reason and still pass.
    EXPECT_EQ(Open(GetParam())->Get<int32_t>("a"), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_P(HollinBackingTest, SerializationFailureWritesNothingAndKeepsTheMap) {
    auto store = Open(GetParam());
    store->Set("good", 1);
    store->Save();
    const Bytes before = StoredBytes(GetParam());
    store->Set("bad", Broken{});
    store->Save();
    // Each save draws a new salt and IV, so equal bytes mean that nothing was written, not that
    // the same map was written again. The graph must therefore be serialized before the backing is
    // touched.
    EXPECT_EQ(StoredBytes(GetParam()), before);
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
    EXPECT_TRUE(Logged("Error raised at serialization process "));
    // The value that failed stays in the map, so later saves of this store fail too until it is
    // replaced or removed.
    EXPECT_EQ(store->storedValues.Count(), 2u);
}

// One value kind the serializer writes, set and read both typed and as a raw value.
struct KindCase {
    // Raw is the expected result for both routes. SetTyped and GetTyped use the key typed, while
    // the test stores Raw itself under the key raw, so one saved file covers the converter of the
    // C++ type and the raw one.
    std::string Name;
    Nrbf::Value Raw;
    std::function<void(Hollin&)> SetTyped;
    std::function<Nrbf::Value(const Hollin&)> GetTyped;
};

template <class T>
KindCase Kind(std::string name, T value) {
    // The value is captured by copy because the lambdas run long after this call returns. The
    // getter wraps its result in a Value again, so one test body can compare kinds of different
    // C++ types.
    return {std::move(name), Nrbf::Value(value), [value](Hollin& h) { h.Set<T>("typed", value); },
            [](const Hollin& h) { return Nrbf::Value(h.Get<T>("typed")); }};
}

// For null and arrays, where both routes go through Nrbf::Value.
KindCase RawOnly(std::string name, Nrbf::Value value) {
    return {std::move(name), value, [value](Hollin& h) { h.Set<Nrbf::Value>("typed", value); },
            [](const Hollin& h) { return h.Get<Nrbf::Value>("typed"); }};
}

const std::vector<KindCase>& Kinds() {
    // Many integers lie far out in their range, so a narrower type or a wrong sign would change
    // them. SingleNaN can pass only because comparing two Values is not plain floating-point
    // equality, under which NaN differs from itself.
    static const std::vector<KindCase> kinds = {
        Kind("Boolean", true),
        Kind("Byte", uint8_t{250}),
        Kind("SByte", int8_t{-100}),
        Kind("Int16", int16_t{-30000}),
        Kind("UInt16", uint16_t{65000}),
        Kind("Int32", int32_t{-2'000'000'000}),
        Kind("UInt32", uint32_t{4'000'000'000u}),
        Kind("Int64", int64_t{-9'000'000'000'000'000'000}),
        Kind("UInt64", uint64_t{18'000'000'000'000'000'000u}),
        Kind("Single", 1.5f),
        Kind("SingleNaN", std::numeric_limits<float>::quiet_NaN()),
        Kind("Double", -0.0),
        Kind("DateTime", Engine::DateTime::FromParts(2026, 3, 14, 15, 9, 26, 535, Engine::DateTimeKind::Local)),
        Kind("TimeSpan", Engine::TimeSpan::FromHours(-36.5)),
        Kind("String", std::string("héllo")),
        RawOnly("Null", Nrbf::Value()),
        RawOnly("ArrayOfInt64",
                Nrbf::Collections::MakeArray(Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int64),
                                             {Nrbf::Value(int64_t{1}), Nrbf::Value(int64_t{-1})})),
        RawOnly("ArrayOfObjects",
                Nrbf::Collections::MakeArray(Nrbf::MemberType::Object(), {Nrbf::Value(2.5f), Nrbf::Value("x")})),
    };
    return kinds;
}

// The parameter is an index into Kinds(), so a failing case is identified by its Name and not by
// its number.
class HollinKindTest : public HollinTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(HollinKindTest, EveryKindTheSerializerWritesReadsBack) {
    const KindCase& c = Kinds()[GetParam()];
    {
        auto store = Open(Backing::File);
        store->Set<Nrbf::Value>("raw", c.Raw);
        c.SetTyped(*store);
        store->Save();
    }
    auto store = Open(Backing::File);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(store->Get<Nrbf::Value>("raw"), c.Raw);
    // Compares the type tag itself, so an Int16 that came back as an Int32 would fail even with
    // the same number.
    EXPECT_EQ(store->Get<Nrbf::Value>("raw").Kind(), c.Raw.Kind());
    EXPECT_EQ(c.GetTyped(*store), c.Raw);
}

// The range excludes its end, so the indexes stop at size minus one. Each Name becomes part of a
// test name, so a new entry needs a unique one made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, HollinKindTest, ::testing::Range<size_t>(0, Kinds().size()),
                         [](const auto& info) { return Kinds()[info.param].Name; });

INSTANTIATE_TEST_SUITE_P(Backings, HollinBackingTest, ::testing::Values(Backing::Settings, Backing::File),
                         [](const auto& info) { return info.param == Backing::Settings ? "Settings" : "File"; });

TEST_F(HollinTest, MissingDataIsAFirstStartWithoutError) {
    Open(Backing::Settings);
    EXPECT_TRUE(Logged("Hollin : No save file found. Creating new one."));
    auto file = Open(Backing::File);
    EXPECT_TRUE(Logged("Hollin> Path: " + FilePath()));
    EXPECT_TRUE(errors.empty());
    // An absent key is no error: Get returns the default it was given, or without one the zero
    // value of the type.
    EXPECT_TRUE(file->Get<bool>("absent", true));
    EXPECT_EQ(file->Get<uint64_t>("absent"), 0u);
    EXPECT_EQ(file->Get("absent", "fallback"), "fallback");
}

TEST_F(HollinTest, SettingsTextThatIsNotBase64IsCorrupted) {
    // Fails while the text is decoded, before there are bytes to decrypt, yet must give the same
    // error as a damaged record.
    Engine::PlayerPrefs::SetString("store", "not base64!");
    auto store = Open(Backing::Settings);
    EXPECT_TRUE(store->storedValues.empty());
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
}

// Each puts something at the store's path that is no record; the open must not read it.
TEST_F(HollinTest, FileThatIsNoRecordIsCorruptedAndKeptAside) {
    struct Case {
        const char* Name;
        std::function<void(const std::string&)> Make;
    };
    // Reading these blindly would block on a FIFO without a writer, never end on /dev/zero, or try
    // to load 64 GiB. The open has to judge the kind and size of the entry first.
    const std::vector<Case> cases = {
        {"Folder", [](const std::string& p) { std::filesystem::create_directories(p); }},
        {"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"LinkToAnEndlessDevice", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"Sparse64GiB",
         [](const std::string& p) {
             ASSERT_TRUE(Engine::Files::WriteAllText(p, ""));
             // Growing the empty file leaves a hole, so it reports 64 GiB while taking up almost
             // no disk space on file systems that support sparse files.
             std::filesystem::resize_file(p, std::uint64_t{64} << 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Also clears what the previous case kept aside, so the count of one at the end belongs to
        // this case alone. remove_all is needed because an entry can be a folder.
        for (const auto& name : Entries("store.hollin")) std::filesystem::remove_all(folder / name);
        c.Make(FilePath());
        auto store = Open(Backing::File);
        EXPECT_TRUE(store->storedValues.empty());
        EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
        store->Set("a", 1);
        // This save moves the odd entry aside and puts a regular file in its place, which the next
        // open reads without error.
        store->Save();
        EXPECT_EQ(Open(Backing::File)->Get<int32_t>("a"), 1);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(Entries("store.hollin.corrupt-").size(), 1u);
    }
}

TEST_F(HollinTest, FileThatCannotBeReadForAnotherReasonIsReportedAndNotSavedOver) {
    {
        auto saved = Open(Backing::File);
        saved->Set("a", 1);
        saved->Save();
    }
    const Bytes before = StoredBytes(Backing::File);
    HollinSettings::OverridePassPhrase(PassPhrase());  // the open reads no asset while descriptors are short
    Hollin::Ptr store;
    {
        rlimit old{};
        getrlimit(RLIMIT_NOFILE, &old);
        // Only the soft limit drops to zero. The hard limit stays as it was, so the process may
        // raise the soft one again without privileges.
        const rlimit none{0, old.rlim_max};
        setrlimit(RLIMIT_NOFILE, &none);  // every open fails: too many open files
        store = Open(Backing::File);
        // Restored before the checks, since reading the file below needs a descriptor again.
        setrlimit(RLIMIT_NOFILE, &old);
    }
    // Unknown and not CorruptedFile, because the record may be intact. A store opened this way
    // refuses to save: its map lacks what it could not read, and writing it would destroy the old
    // record.
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::Unknown});
    EXPECT_TRUE(Logged("Too many open files"));
    store->Set("b", 2);
    store->Save();
    // Saved twice, so that a refusal that held for the first save only would be caught.
    store->Save();
    EXPECT_TRUE(Logged("HollinPersistentPath.Save() operation raised an error. The store was not read at open"));
    EXPECT_EQ(StoredBytes(Backing::File), before);
    // The original is the only entry: it was not renamed aside, and no other file was left beside
    // it.
    EXPECT_EQ(Entries("store.hollin"), std::vector<std::string>{"store.hollin"});
    EXPECT_EQ(Open(Backing::File)->Get<int32_t>("a"), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(HollinTest, RecordsOverTheLimitAreNeitherReadNorWritten) {
    // Base64 turns 3 bytes into 4 characters, so this text stands for MaxRecordBytes rounded down
    // to a multiple of 3, plus 6: at least 4 bytes over the limit. The letter A is valid Base64,
    // so the length is what gets it refused.
    Engine::PlayerPrefs::SetString("store", std::string(HollinUtils::MaxRecordBytes / 3 * 4 + 8, 'A'));
    EXPECT_TRUE(Open(Backing::Settings)->storedValues.empty());
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
    EXPECT_TRUE(Logged("is longer than a store writes"));

    auto store = Open(Backing::File);
    // The string alone fills the limit, and the graph around it takes the plaintext over.
    store->Set("big", std::string(HollinUtils::MaxPlaintextBytes, 'x'));
    store->Save();
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
    EXPECT_TRUE(Logged("more than a store may hold"));
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(HollinTest, PlayerDataFileLiesInThePersistentFolder) {
    Hollin::PersistentPath("playerData")->Save();
    // No value was set, so this also shows that saving an empty store creates the file.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "playerData.hollin"));
    EXPECT_EQ(HollinUtils::GetPersistentPath("playerData"), folder.string() + "/playerData.hollin");
}

TEST_F(HollinTest, UnreadableSettingsRecordIsKeptBesideTheFirstSave) {
    const auto start = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    Engine::PlayerPrefs::SetString("store", "garbage==");
    auto store = Open(Backing::Settings);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("store"), "garbage==");  // untouched until the save
    store->Set("a", 1);
    store->Save();
    EXPECT_EQ(KeptTexts("store", start), std::vector<std::string>{"garbage=="});
    EXPECT_EQ(Open(Backing::Settings)->Get<int32_t>("a"), 1);
    // Only the first save keeps it, and a later unreadable record never replaces the kept one.
    store->Save();
    Engine::PlayerPrefs::SetString("store", "again==");
    Open(Backing::Settings)->Save();
    // The first store's second save added nothing, and the new store's save kept its own
    // unreadable text. KeptTexts also looks for names with a number at the end, for copies kept
    // within the same second.
    EXPECT_EQ(KeptTexts("store", start), (std::vector<std::string>{"garbage==", "again=="}));
}

TEST_F(HollinTest, UnreadableFileIsRenamedBeforeTheFirstSave) {
    // One byte short of salt plus IV, so it can't be a record.
    const Bytes junk(63, 0xAB);
    PutBytes(Backing::File, junk);
    auto store = Open(Backing::File);
    store->Set("a", 1);
    store->Save();
    const auto kept = Entries("store.hollin.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Engine::Files::ReadAllBytes(folder / kept[0]).Value, junk);
    EXPECT_EQ(Open(Backing::File)->Get<int32_t>("a"), 1);
    // A second unreadable file is kept beside the first, even with folders in the way of its names.
    const auto now = std::chrono::system_clock::now();
    // Takes the names that fit the current second and the two after it, so the save below must
    // find another. Folders are used so that the count at the end can tell them from kept files.
    for (int s = 0; s < 3; ++s)
        std::filesystem::create_directories(Engine::Files::AsideName(
            FilePath(), now + std::chrono::seconds(s), [](const std::string& n) { return std::filesystem::exists(n); }));
    PutBytes(Backing::File, Bytes(64, 0xCD));
    auto again = Open(Backing::File);
    again->Set("b", 2);
    again->Save();
    // By now the file is a good record. Moving it aside again would raise the count below to
    // three.
    again->Save();
    EXPECT_EQ(Open(Backing::File)->Get<int32_t>("b"), 2);
    EXPECT_EQ(Engine::Files::ReadAllBytes(folder / kept[0]).Value, junk);
    size_t keptFiles = 0;
    for (const auto& name : Entries("store.hollin.corrupt-"))
        if (std::filesystem::is_regular_file(folder / name)) ++keptFiles;
    EXPECT_EQ(keptFiles, 2u);
}

TEST_F(HollinTest, FailedFileWriteIsOnlyLogged) {
    auto store = Open(Backing::File);
    store->Set("a", 1);
    // With the folder gone the write must fail. The failure reaches the log but not the error
    // callback, the map keeps its value, and the save does not create the folder again.
    std::filesystem::remove_all(folder);
    store->Save();
    EXPECT_TRUE(Logged("HollinPersistentPath.Save() operation raised an error. "));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(store->Get<int32_t>("a"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(HollinTest, ReadingWithAnotherTypeIsTheCallersError) {
    auto store = Open(Backing::Settings);
    store->Set("flag", true);
    // The literal is an int and is stored as Int32, so asking for uint64_t below fails although 3
    // would fit.
    store->Set("n", 3);
    EXPECT_THROW(store->Get<int32_t>("flag"), HollinInvalidTypeError);
    EXPECT_THROW(store->Get<uint64_t>("n"), HollinInvalidTypeError);  // no widening
    EXPECT_THROW(store->Get<Badge>("n"), HollinInvalidTypeError);
}

class StoreReader : public Engine::Component {
    PQ_COMPONENT(StoreReader)
public:
    Hollin::Ptr Store;
    bool Finished = false;
    Engine::Routine Read() {
        // Moves the Get into a later frame, so it throws while the engine resumes the routine and
        // not inside StartRoutine.
        co_await Engine::NextFrame{};
        (void)Store->Get<int32_t>("flag");
        Finished = true;
    }
};

TEST_F(HollinTest, WrongTypeEndsOnlyTheCallingRoutine) {
    auto store = Open(Backing::Settings);
    store->Set("flag", true);
    auto* go = world->CreateGameObject("reader", nullptr);
    auto* reader = go->AddComponent<StoreReader>();
    reader->Store = store;
    auto handle = Engine::StartRoutine(reader, reader->Read());
    Step();
    Step();
    // The exception ends this routine at the Get: Finished stays false, the handle turns false,
    // the message is logged, and Step returns as usual.
    EXPECT_FALSE(reader->Finished);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Logged("Hollin: key flag holds Boolean"));
    Step();  // the world goes on
}

TEST_F(HollinTest, BackgroundOpenReadsOnAWorkerAndLogsThroughTheMainThread) {
    {
        auto saved = Open(Backing::Settings);
        saved->Set("a", 5);
        saved->Save();
    }
    auto task = Hollin::PrefsAsync("store");
    // Frames must pass while waiting, because a task completes on the main thread: a finished
    // worker job alone does not mark it completed.
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result()->Get<int32_t>("a"), 5);

    Engine::Log::ClearCaptured();
    auto fresh = Hollin::SettingsStoreAsync("other");
    ASSERT_TRUE(FramesUntil([&] { return fresh.IsCompleted(); }));
    EXPECT_TRUE(fresh.Result()->storedValues.empty());
    // The background open logs this line with Hollin> where the direct open writes "Hollin :", and
    // each form is checked as it stands.
    EXPECT_TRUE(Logged("Hollin> No save file found. Creating new one."));
}

TEST_F(HollinTest, BackgroundOpenOfAnUnreadableRecordReportsOnTheWorker) {
    // After 64 bytes of salt and IV, 36 remain, which is not a whole number of 32-byte blocks, so
    // the record is refused.
    Engine::PlayerPrefs::SetString("store", Platform::Crypto::Base64::Encode(Bytes(100, 1)));
    // Atomic because the callback writes them on a worker. It holds them by reference, so the task
    // has to finish before this test returns.
    std::atomic<bool> onWorker{false};
    std::atomic<int> calls{0};
    const auto mainId = std::this_thread::get_id();
    auto task = Hollin::SettingsStoreAsync("store", [&](HollinError e) {
        EXPECT_EQ(e, HollinError::CorruptedFile);
        onWorker = std::this_thread::get_id() != mainId;
        ++calls;
    });
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(task.Result()->storedValues.empty());
    EXPECT_TRUE(Logged("Error raised at deserialization process "));
}

// Takes the task and the flag by value, so the suspended frame owns its share of both. The test
// can still read the flag after the frame is freed.
Engine::Task<> AwaitStore(Engine::Task<Hollin::Ptr> open, std::shared_ptr<bool> resumed) {
    co_await open;
    *resumed = true;
}

TEST_F(HollinTest, BackgroundOpensStillRunningWhenTheWorldEndsAreWaitedFor) {
    // Unreadable but whole blocks: every job derives a key and decrypts before it reports.
    Engine::PlayerPrefs::SetString("store", Platform::Crypto::Base64::Encode(Bytes(128, 1)));
    // Each callback holds a share of the counter, so it stays alive for as long as a job may still
    // report.
    auto reported = std::make_shared<std::atomic<int>>(0);
    constexpr int kStores = 24;
    std::vector<Engine::Task<Hollin::Ptr>> tasks;
    for (int i = 0; i < kStores; ++i)
        tasks.push_back(Hollin::SettingsStoreAsync("store", [reported](HollinError) { ++*reported; }));
    auto resumed = std::make_shared<bool>(false);
    Engine::Task<> awaiting = AwaitStore(tasks.front(), resumed);

    // Ends the world without running another frame. This must block until the jobs are done, so
    // all 24 reports are in right after it, yet no task completes, since completion needs a frame
    // on the main thread.
    world.reset();

    EXPECT_EQ(reported->load(), kStores);
    for (const auto& task : tasks) EXPECT_FALSE(task.IsCompleted());
    // The awaiting frame is freed, not resumed (LeakSanitizer sees a lost one).
    EXPECT_FALSE(*resumed);
    EXPECT_FALSE(awaiting.IsCompleted());
}

TEST_F(HollinTest, PassPhraseIsTheShippedSetting) {
    const auto pp = HollinSettings::PassPhrase();
    ASSERT_TRUE(pp.has_value());
    EXPECT_EQ(pp->size(), 100u);
    for (char c : *pp) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    // A record written under one pass phrase reads only under the same one.
    Open(Backing::Settings)->Save();
    // The record was saved under the shipped pass phrase, so the next open derives another key.
    // That can't be told from damage and gives the same error. The fixture's TearDown resets the
    // settings, so the override does not reach other tests.
    HollinSettings::OverridePassPhrase(std::string(100, 'q'));
    Open(Backing::Settings);
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
}

}  // namespace
