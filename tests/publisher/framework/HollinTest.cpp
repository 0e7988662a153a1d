#include "publisher/framework/Hollin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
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

template <>
struct OrvendellGames::HollinModule::HollinValue<Badge> {
    static Nrbf::Value ToValue(const Badge& b) {
        auto r = Nrbf::Record::Make("Game.Badge", "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        r->Add("Name", Nrbf::MemberType::String(), b.Name).Add("Count", Nrbf::Value(b.Count));
        return r;
    }
    static Badge FromValue(const Nrbf::Value& v) {
        const auto& r = v.AsRecord();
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
    Hollin::Ptr Open(Backing backing, bool autoSave = false) {
        errors.clear();
        auto onError = [this](HollinError e) { errors.push_back(e); };
        return backing == Backing::Settings ? Hollin::SettingsStore("store", onError, autoSave)
                                            : Hollin::PersistentPath("store", onError, autoSave);
    }
    std::string FilePath() const { return (folder / "store.hollin").string(); }
    // The record as the backing holds it.
    Bytes StoredBytes(Backing backing) const {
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
    static std::string PassPhrase() { return *HollinSettings::PassPhrase(); }

    std::vector<HollinError> errors;
};

class HollinBackingTest : public HollinTest, public ::testing::WithParamInterface<Backing> {};

TEST_P(HollinBackingTest, EveryValueTypeAndRecordRoundTrips) {
    const auto when = Engine::DateTime::FromParts(2026, 3, 14, 15, 9, 26, 535, Engine::DateTimeKind::Utc);
    {
        auto store = Open(GetParam());
        store->Set("flag", true);
        store->Set<int32_t>("int", -42);
        store->Set("double", 2.5);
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
    EXPECT_NE(Bytes(first.begin(), first.begin() + 32), Bytes(second.begin(), second.begin() + 32));
    EXPECT_NE(Bytes(first.begin() + 32, first.begin() + 64), Bytes(second.begin() + 32, second.begin() + 64));
    PutBytes(GetParam(), first);
    const auto readFirst = Open(GetParam())->storedValues;
    PutBytes(GetParam(), second);
    EXPECT_EQ(Open(GetParam())->storedValues, readFirst);
    EXPECT_EQ(readFirst, store->storedValues);
}

TEST_P(HollinBackingTest, AutoSaveWritesOnEverySetAndOtherwiseOnlyOnSave) {
    auto manual = Open(GetParam(), false);
    manual->Set("a", 1);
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

Bytes WithPad(Bytes plain, uint8_t padValue, size_t padLength) {
    plain.insert(plain.end(), padLength, padValue);
    return plain;
}

const Bytes& ValidPlain() {
    static const Bytes plain = Graph(Nrbf::Collections::MakeObjectDictionary({{"a", Nrbf::Value(int32_t{1})}}));
    return plain;
}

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
         Bytes p = WithPad(ValidPlain(), 4, 32);
         p[p.size() - 2] = 3;
         return EncryptRaw(pp, p);
     }},
    {"RootIsAString", [](const std::string& pp) { return Encryptor::Encrypt(Graph(Nrbf::Value("x")), pp); }},
    {"DictionaryOfInts",
     [](const std::string& pp) {
         return Encryptor::Encrypt(
             Graph(Nrbf::Collections::MakeDictionary(Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int32),
                                                     {{"a", Nrbf::Value(int32_t{1})}})),
             pp);
     }},
    {"ValueOfAnotherKind",
     [](const std::string& pp) {
         return Encryptor::Encrypt(Graph(Nrbf::Collections::MakeObjectDictionary({{"a", Nrbf::Value(1.5f)}})), pp);
     }},
    {"GarbageGraph", [](const std::string& pp) { return Encryptor::Encrypt(Bytes(256, 0x7f), pp); }},
};

TEST_P(HollinBackingTest, UnreadableRecordsOpenEmptyWithCorruptedFile) {
    for (const auto& c : kUnreadable) {
        SCOPED_TRACE(c.Name);
        Engine::Log::ClearCaptured();
        PutBytes(GetParam(), c.Make(PassPhrase()));
        auto store = Open(GetParam());
        EXPECT_TRUE(store->storedValues.empty());
        EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
        EXPECT_TRUE(Logged("Error raised at deserialization process "));
    }
}

TEST_P(HollinBackingTest, AValidRecordBuiltByHandReads) {
    // The same construction as the refused cases, with correct padding, is accepted.
    PutBytes(GetParam(), EncryptRaw(PassPhrase(), Platform::Crypto::Pkcs7::Pad(ValidPlain(), 32)));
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
    EXPECT_EQ(StoredBytes(GetParam()), before);
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
    EXPECT_TRUE(Logged("Error raised at serialization process "));
    EXPECT_EQ(store->storedValues.Count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backings, HollinBackingTest, ::testing::Values(Backing::Settings, Backing::File),
                         [](const auto& info) { return info.param == Backing::Settings ? "Settings" : "File"; });

TEST_F(HollinTest, MissingDataIsAFirstStartWithoutError) {
    Open(Backing::Settings);
    EXPECT_TRUE(Logged("Hollin : No save file found. Creating new one."));
    auto file = Open(Backing::File);
    EXPECT_TRUE(Logged("Hollin> Path: " + FilePath()));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(file->Get<bool>("absent", true));
    EXPECT_EQ(file->Get<uint64_t>("absent"), 0u);
    EXPECT_EQ(file->Get("absent", "fallback"), "fallback");
}

TEST_F(HollinTest, SettingsTextThatIsNotBase64IsCorrupted) {
    Engine::PlayerPrefs::SetString("store", "not base64!");
    auto store = Open(Backing::Settings);
    EXPECT_TRUE(store->storedValues.empty());
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
}

TEST_F(HollinTest, FileThatCannotBeReadIsCorruptedNotAnError) {
    std::filesystem::create_directories(FilePath());  // a folder where the file should be
    auto store = Open(Backing::File);
    EXPECT_TRUE(store->storedValues.empty());
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
}

TEST_F(HollinTest, PlayerDataFileLiesInThePersistentFolder) {
    Hollin::PersistentPath("playerData")->Save();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "playerData.hollin"));
    EXPECT_EQ(HollinUtils::GetPersistentPath("playerData"), folder.string() + "/playerData.hollin");
}

TEST_F(HollinTest, UnreadableSettingsRecordIsKeptBesideTheFirstSave) {
    Engine::PlayerPrefs::SetString("store", "garbage==");
    auto store = Open(Backing::Settings);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("store"), "garbage==");  // untouched until the save
    store->Set("a", 1);
    store->Save();
    EXPECT_EQ(Engine::PlayerPrefs::GetString("store.corrupt"), "garbage==");
    EXPECT_EQ(Open(Backing::Settings)->Get<int32_t>("a"), 1);
    // Only the first save keeps it: later saves do not touch the kept copy.
    Engine::PlayerPrefs::SetString("store.corrupt", "older");
    store->Save();
    EXPECT_EQ(Engine::PlayerPrefs::GetString("store.corrupt"), "older");
}

TEST_F(HollinTest, UnreadableFileIsRenamedBeforeTheFirstSave) {
    const Bytes junk(63, 0xAB);
    PutBytes(Backing::File, junk);
    auto store = Open(Backing::File);
    store->Set("a", 1);
    store->Save();
    EXPECT_EQ(Engine::Files::ReadAllBytes(FilePath() + ".corrupt").Value, junk);
    EXPECT_EQ(Open(Backing::File)->Get<int32_t>("a"), 1);
}

TEST_F(HollinTest, FailedFileWriteIsOnlyLogged) {
    auto store = Open(Backing::File);
    store->Set("a", 1);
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
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result()->Get<int32_t>("a"), 5);

    Engine::Log::ClearCaptured();
    auto fresh = Hollin::SettingsStoreAsync("other");
    ASSERT_TRUE(FramesUntil([&] { return fresh.IsCompleted(); }));
    EXPECT_TRUE(fresh.Result()->storedValues.empty());
    EXPECT_TRUE(Logged("Hollin> No save file found. Creating new one."));
}

TEST_F(HollinTest, BackgroundOpenOfAnUnreadableRecordReportsOnTheWorker) {
    Engine::PlayerPrefs::SetString("store", Platform::Crypto::Base64::Encode(Bytes(100, 1)));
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

Engine::Task<> AwaitStore(Engine::Task<Hollin::Ptr> open, std::shared_ptr<bool> resumed) {
    co_await open;
    *resumed = true;
}

TEST_F(HollinTest, BackgroundOpensStillRunningWhenTheWorldEndsAreWaitedFor) {
    // Unreadable but whole blocks: every job derives a key and decrypts before it reports.
    Engine::PlayerPrefs::SetString("store", Platform::Crypto::Base64::Encode(Bytes(128, 1)));
    auto reported = std::make_shared<std::atomic<int>>(0);
    constexpr int kStores = 24;
    std::vector<Engine::Task<Hollin::Ptr>> tasks;
    for (int i = 0; i < kStores; ++i)
        tasks.push_back(Hollin::SettingsStoreAsync("store", [reported](HollinError) { ++*reported; }));
    auto resumed = std::make_shared<bool>(false);
    Engine::Task<> awaiting = AwaitStore(tasks.front(), resumed);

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
    HollinSettings::OverridePassPhrase(std::string(100, 'q'));
    Open(Backing::Settings);
    EXPECT_EQ(errors, std::vector<HollinError>{HollinError::CorruptedFile});
}

}  // namespace
