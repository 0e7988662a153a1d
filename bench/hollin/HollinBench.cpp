// Save and load of a store of 1,000 entries, split into its three costs: key derivation,
// cipher and serializer. The goal: serializer and cipher together cost less than the key;
// BM_KeyDerivation and BM_LoadAfterKey are the pair to compare for a load.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/crypto/Rijndael.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/nrbf/Reader.h"
#include "publisher/framework/Encryptor.h"
#include "publisher/framework/HollinUtils.h"

namespace {

using namespace OrvendellGames::HollinModule;
using Platform::Crypto::Bytes;

const std::string kPassPhrase(100, 'k');  // a bench value, not the app's

StoredValues ThousandEntries() {
    StoredValues values;
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch (i % 4) {
            case 0: values[key] = Platform::Nrbf::Value(int32_t{i}); break;
            case 1: values[key] = Platform::Nrbf::Value(i % 2 == 0); break;
            case 2: values[key] = Platform::Nrbf::Value(static_cast<uint64_t>(i) * 1000003u); break;
            default: values[key] = Platform::Nrbf::Value("value number " + std::to_string(i)); break;
        }
    }
    return values;
}

const Bytes& Salt() {
    static const Bytes salt = Platform::Crypto::SecureRandom::Generate(32);
    return salt;
}

void BM_KeyDerivation(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Encryptor::DeriveKey(kPassPhrase, Salt()));
}

void BM_SerializeThousand(benchmark::State& state) {
    const StoredValues values = ThousandEntries();
    for (auto _ : state) benchmark::DoNotOptimize(HollinUtils::Serialize(values));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(HollinUtils::Serialize(values).size()));
}

void BM_DeserializeThousand(benchmark::State& state) {
    const Bytes plain = HollinUtils::Serialize(ThousandEntries());
    for (auto _ : state) benchmark::DoNotOptimize(HollinUtils::Deserialize(plain));
}

// The graph reader alone, without the store's map.
void BM_ReadGraphThousand(benchmark::State& state) {
    const Bytes plain = HollinUtils::Serialize(ThousandEntries());
    for (auto _ : state) benchmark::DoNotOptimize(Platform::Nrbf::Reader::Deserialize(plain));
}

// The cipher alone, with a key derived once outside the loop.
void BM_CipherEncryptThousand(benchmark::State& state) {
    const Bytes plain = HollinUtils::Serialize(ThousandEntries());
    const Platform::Crypto::Rijndael cipher(Encryptor::DeriveKey(kPassPhrase, Salt()), 32);
    const Bytes iv = Platform::Crypto::SecureRandom::Generate(32);
    for (auto _ : state) benchmark::DoNotOptimize(cipher.EncryptCbc(plain, iv));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(plain.size()));
}

void BM_CipherDecryptThousand(benchmark::State& state) {
    const Bytes plain = HollinUtils::Serialize(ThousandEntries());
    const Platform::Crypto::Rijndael cipher(Encryptor::DeriveKey(kPassPhrase, Salt()), 32);
    const Bytes iv = Platform::Crypto::SecureRandom::Generate(32);
    const Bytes ct = cipher.EncryptCbc(plain, iv);
    for (auto _ : state) benchmark::DoNotOptimize(cipher.DecryptCbc(ct, iv));
}

// A load with its key already derived: decryption and reader, what must cost less than the key.
void BM_LoadAfterKey(benchmark::State& state) {
    const Platform::Crypto::Rijndael cipher(Encryptor::DeriveKey(kPassPhrase, Salt()), 32);
    const Bytes iv = Platform::Crypto::SecureRandom::Generate(32);
    const Bytes ct = cipher.EncryptCbc(HollinUtils::Serialize(ThousandEntries()), iv);
    for (auto _ : state) benchmark::DoNotOptimize(HollinUtils::Deserialize(cipher.DecryptCbc(ct, iv)));
}

// Whole save and load as a store does them (key, cipher and serializer together).
void BM_SaveThousand(benchmark::State& state) {
    const StoredValues values = ThousandEntries();
    for (auto _ : state) benchmark::DoNotOptimize(Encryptor::Encrypt(HollinUtils::Serialize(values), kPassPhrase));
}

void BM_LoadThousand(benchmark::State& state) {
    const Bytes record = Encryptor::Encrypt(HollinUtils::Serialize(ThousandEntries()), kPassPhrase);
    for (auto _ : state) benchmark::DoNotOptimize(HollinUtils::Deserialize(Encryptor::Decrypt(record, kPassPhrase)));
}

BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializeThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeserializeThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadGraphThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CipherEncryptThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CipherDecryptThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAfterKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadThousand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
