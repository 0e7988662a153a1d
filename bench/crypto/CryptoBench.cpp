// Rijndael CBC throughput and PBKDF2 cost, in time-stamp-counter cycles (x86 __rdtsc; the
// counter ticks at the nominal clock, so turbo shifts the figures a little).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <x86intrin.h>

#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael.h"

namespace {

using Platform::Crypto::Bytes;
using Platform::Crypto::Rijndael;

// 1,048,576 bytes divide evenly into 32-byte and 16-byte blocks, so the raw CBC calls get whole
// blocks.
constexpr size_t MiB = 1 << 20;

// cycles is the sum over all iterations. A bytesPerIteration of 0 selects cycles per call;
// otherwise 10 iterations of 1 MiB taking 209,715,200 cycles give 20 cycles per byte.
void ReportCycles(benchmark::State& state, uint64_t cycles, size_t bytesPerIteration) {
    const double iterations = static_cast<double>(state.iterations());
    if (bytesPerIteration > 0) {
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerIteration));
        state.counters["cycles_per_byte"] = static_cast<double>(cycles) / (iterations * bytesPerIteration);
    } else {
        state.counters["cycles_per_call"] = static_cast<double>(cycles) / iterations;
    }
}

// blockSize 32 is the store's cipher; 16 is AES-256 through the same table code, the baseline.
void Cbc(benchmark::State& state, size_t blockSize, bool encrypt) {
    // The key is 32 bytes for both block sizes, so the two ciphers differ in block size alone.
    const Rijndael cipher(Bytes(32, 0x11), blockSize);
    const Bytes iv(blockSize, 0x24);
    const Bytes plain(MiB, 0x42);
    // Decryption gets its ciphertext prepared here, outside the timing.
    const Bytes input = encrypt ? plain : cipher.EncryptCbcRaw(plain, iv);
    const auto op = encrypt ? &Rijndael::EncryptCbcRaw : &Rijndael::DecryptCbcRaw;
    uint64_t cycles = 0;
    for (auto _ : state) {
        const uint64_t start = __rdtsc();
        // The result buffer is created within the timed span, so its cost is part of the cycles.
        Bytes out = (cipher.*op)(input, iv);
        cycles += __rdtsc() - start;
        benchmark::DoNotOptimize(out.data());
    }
    ReportCycles(state, cycles, MiB);
}

void BM_Rijndael256CbcEncrypt1MiB(benchmark::State& state) {
    Cbc(state, 32, true);
}
void BM_Rijndael256CbcDecrypt1MiB(benchmark::State& state) {
    Cbc(state, 32, false);
}
void BM_Aes256TableCbcEncrypt1MiB(benchmark::State& state) {
    Cbc(state, 16, true);
}
void BM_Aes256TableCbcDecrypt1MiB(benchmark::State& state) {
    Cbc(state, 16, false);
}

// OpenSSL's AES-256-CBC uses the AES instructions: a reference point, not the goal.
void BM_OpenSslAes256CbcEncrypt1MiB(benchmark::State& state) {
    const Bytes key(32, 0x11), iv(16, 0x24), plain(MiB, 0x42);
    // EVP_EncryptUpdate may write up to one block less a byte beyond its input length, hence the
    // spare 16 bytes.
    Bytes out(MiB + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    uint64_t cycles = 0;
    for (auto _ : state) {
        const uint64_t start = __rdtsc();
        int n = 0;
        // Runs per iteration to restore the IV, which CBC chaining advances. Key expansion is
        // therefore in the cycles, unlike in Cbc, where the cipher is constructed beforehand.
        EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
        // The input is 65,536 whole AES blocks, so with padding off nothing is left over and no
        // final call is needed.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), static_cast<int>(plain.size()));
        cycles += __rdtsc() - start;
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    ReportCycles(state, cycles, MiB);
}

// The store's key derivation: 1000 iterations of HMAC-SHA1, 32 bytes, per save and per load.
void BM_Pbkdf2HmacSha1_1000Iterations32Bytes(benchmark::State& state) {
    const std::string phrase(100, 'k');
    const Bytes salt(32, 0x5a);
    uint64_t cycles = 0;
    for (auto _ : state) {
        const uint64_t start = __rdtsc();
        // SHA-1 yields 20 bytes, so a 32-byte key takes two PBKDF2 blocks, that is 2 x 1000 HMAC
        // iterations. The 100-byte phrase exceeds SHA-1's 64-byte block, so HMAC hashes it down
        // first.
        Bytes key = Platform::Crypto::Pbkdf2::HmacSha1(phrase, salt, 1000, 32);
        cycles += __rdtsc() - start;
        benchmark::DoNotOptimize(key.data());
    }
    ReportCycles(state, cycles, 0);
}

BENCHMARK(BM_Rijndael256CbcEncrypt1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rijndael256CbcDecrypt1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aes256TableCbcEncrypt1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aes256TableCbcDecrypt1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslAes256CbcEncrypt1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pbkdf2HmacSha1_1000Iterations32Bytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
