/*
 * Encrypts and decrypts Rijndael blocks of 16, 24 or 32 bytes, singly or chained in CBC with or
 * without PKCS #7 padding. The constructor expands the key into an encryption and a decryption
 * schedule and picks the block functions: lookup tables built at compile time, or the processor's
 * AES instructions where they fit. The public methods check lengths, then call through those
 * pointers with the matching schedule. Both kinds of block function read the same schedule layout,
 * so either can stand behind a pointer.
 */
#include "platform/crypto/Rijndael.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Pkcs7.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PQ_AES_INSTRUCTIONS 1
#endif

namespace Platform::Crypto {

namespace {

// A state column is one 32-bit word with row 0 in the low byte.
constexpr uint8_t XTime(uint8_t x) {
    // Doubles in GF(2^8): a bit shifted out at the top is folded back as 0x1b, so 0x57 gives 0xae
    // and 0x80 gives 0x1b.
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

// Shift-and-add multiplication with XOR as the addition: for b = 3 the result is a ^ XTime(a).
constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b != 0) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

constexpr uint8_t Inverse(uint8_t x) {
    // Zero has no inverse; the S-box counts it as 0, which makes S[0] equal 0x63.
    if (x == 0) return 0;
    uint8_t result = 1;  // x^254 is the inverse in GF(2^8)
    uint8_t base = x;
    // 254 is 11111110 in binary, so the result collects x^2 * x^4 * ... * x^128 by repeated
    // squaring.
    for (int e = 254; e != 0; e >>= 1) {
        if (e & 1) result = Multiply(result, base);
        base = Multiply(base, base);
    }
    return result;
}

constexpr uint8_t RotateLeft8(uint8_t x, int n) {
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}
constexpr uint32_t RotateLeft32(uint32_t x, int n) {
    // A shift by 32 is undefined for a 32-bit word, and MakeTables does ask for a rotation by 0.
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

struct Tables {
    std::array<uint8_t, 256> S{};
    std::array<uint8_t, 256> InvS{};
    std::array<std::array<uint32_t, 256>, 4> Te{};  // SubBytes + MixColumns, one table per row
    std::array<std::array<uint32_t, 256>, 4> Td{};  // InvSubBytes + InvMixColumns
};

// Builds the S-box from the field inverse and its rotations (x = 1: 0x1f ^ 0x63 = 0x7c), and its
// inverse by swapping index and value. The second loop has to wait for the first, since InvS is
// filled in the order of S's values, not of x.
constexpr Tables MakeTables() {
    Tables t;
    for (int x = 0; x < 256; ++x) {
        const uint8_t inv = Inverse(static_cast<uint8_t>(x));
        const uint8_t s = inv ^ RotateLeft8(inv, 1) ^ RotateLeft8(inv, 2) ^ RotateLeft8(inv, 3) ^
                          RotateLeft8(inv, 4) ^ 0x63;
        t.S[x] = s;
        t.InvS[s] = static_cast<uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = t.S[x];
        const uint8_t i = t.InvS[x];
        // One substituted byte's share in a whole mixed column, row 0 lowest: 2, 1, 1 and 3 times
        // the byte. The tables for rows 1 to 3 hold the same word rotated by one byte per row, so
        // a round is four lookups and XORs per column.
        const uint32_t te =
            Multiply(s, 2) | uint32_t{s} << 8 | uint32_t{s} << 16 | uint32_t{Multiply(s, 3)} << 24;
        const uint32_t td = Multiply(i, 14) | uint32_t{Multiply(i, 9)} << 8 |
                            uint32_t{Multiply(i, 13)} << 16 | uint32_t{Multiply(i, 11)} << 24;
        for (int r = 0; r < 4; ++r) {
            t.Te[r][x] = RotateLeft32(te, 8 * r);
            t.Td[r][x] = RotateLeft32(td, 8 * r);
        }
    }
    return t;
}

constexpr Tables T = MakeTables();

inline uint32_t Load(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline void Store(uint8_t* p, uint32_t w) {
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w >> 16);
    p[3] = static_cast<uint8_t>(w >> 24);
}

inline uint32_t Byte(uint32_t w, int row) {
    return (w >> (8 * row)) & 0xff;
}

// ShiftRows offsets of rows 1..3 for Nb columns.
template <int Nb>
constexpr int Shift(int row) {
    if (row == 0) return 0;
    // Eight columns shift rows 2 and 3 by 3 and 4; four and six columns shift row r by r.
    if constexpr (Nb == 8) return row == 1 ? 1 : row == 2 ? 3 : 4;
    return row;
}

uint32_t SubWord(uint32_t w) {
    return uint32_t{T.S[Byte(w, 0)]} | uint32_t{T.S[Byte(w, 1)]} << 8 | uint32_t{T.S[Byte(w, 2)]} << 16 |
           uint32_t{T.S[Byte(w, 3)]} << 24;
}

uint32_t InvMixColumn(uint32_t w) {
    // Td undoes the S-box before it mixes. Looking up S first cancels that step and leaves the
    // inverse column mix alone, as the decryption keys need.
    return T.Td[0][T.S[Byte(w, 0)]] ^ T.Td[1][T.S[Byte(w, 1)]] ^ T.Td[2][T.S[Byte(w, 2)]] ^
           T.Td[3][T.S[Byte(w, 3)]];
}

// Column j of the next state takes row r from column j + Shift(r) (encryption) or
// j - Shift(r) (decryption); the index sequence unrolls every column.
template <int Nb, bool Forward>
constexpr int Source(int column, int row) {
    // Adding Nb keeps the decryption index from going negative: with 8 columns, column 0 of row 3
    // comes from (0 - 4 + 8) % 8 = 4.
    return Forward ? (column + Shift<Nb>(row)) % Nb : (column - Shift<Nb>(row) + Nb) % Nb;
}

template <int Nb, bool Forward, size_t... J>
inline void Round(const uint32_t* s, uint32_t* t, const uint32_t* rk, std::index_sequence<J...>) {
    // s and t must be different arrays: each new column reads up to four old ones, which writing
    // in place would already have overwritten.
    constexpr auto& tab = Forward ? T.Te : T.Td;
    ((t[J] = tab[0][Byte(s[Source<Nb, Forward>(J, 0)], 0)] ^ tab[1][Byte(s[Source<Nb, Forward>(J, 1)], 1)] ^
             tab[2][Byte(s[Source<Nb, Forward>(J, 2)], 2)] ^ tab[3][Byte(s[Source<Nb, Forward>(J, 3)], 3)] ^
             rk[J]),
     ...);
}

template <int Nb, bool Forward, size_t... J>
inline void FinalRound(const uint32_t* s, uint8_t* out, const uint32_t* rk, std::index_sequence<J...>) {
    // The last round has no column mix, so it uses the plain byte boxes and writes straight to the
    // output.
    constexpr auto& box = Forward ? T.S : T.InvS;
    (Store(out + 4 * J, (uint32_t{box[Byte(s[Source<Nb, Forward>(J, 0)], 0)]} |
                         uint32_t{box[Byte(s[Source<Nb, Forward>(J, 1)], 1)]} << 8 |
                         uint32_t{box[Byte(s[Source<Nb, Forward>(J, 2)], 2)]} << 16 |
                         uint32_t{box[Byte(s[Source<Nb, Forward>(J, 3)], 3)]} << 24) ^
                            rk[J]),
     ...);
}

template <int Nb, bool Forward>
void Block(const uint32_t* rk, int rounds, const uint8_t* in, uint8_t* out) {
    constexpr auto columns = std::make_index_sequence<Nb>{};
    uint32_t s[Nb];
    uint32_t t[Nb];
    // The whole input is loaded, with the first round key mixed in, before any output is written,
    // so in and out may be the same buffer.
    for (int j = 0; j < Nb; ++j) s[j] = Load(in + 4 * j) ^ rk[j];
    // Two rounds per pass, s to t and back, save a copy of the state. An even round count ends
    // inside the loop, an odd one after it.
    for (int r = 1; r < rounds; r += 2) {
        rk += Nb;
        Round<Nb, Forward>(s, t, rk, columns);
        rk += Nb;
        if (r + 1 == rounds) {
            FinalRound<Nb, Forward>(t, out, rk, columns);
            return;
        }
        Round<Nb, Forward>(t, s, rk, columns);
    }
    FinalRound<Nb, Forward>(s, out, rk + Nb, columns);
}

using BlockFunction = void (*)(const uint32_t*, int, const uint8_t*, uint8_t*);

#ifdef PQ_AES_INSTRUCTIONS

// The processor's AES round works on 4 columns and shifts row r by r. A 256-bit block is two
// such halves; gathering each half's bytes first, so that the AES shift lands every byte
// where this block size's shift puts it, makes one Rijndael round two AES rounds (SubBytes
// acts per byte, MixColumns per column, and a column stays within its half).
// Byte 4c + r of a state is column c, row r, as in memory and in the round keys.
struct HalfGather {
    std::array<std::array<uint8_t, 16>, 2> FromLow{};   // [output half]: pshufb mask over the low half
    std::array<std::array<uint8_t, 16>, 2> FromHigh{};  // ... over the high half
};

template <bool Forward>
constexpr HalfGather MakeHalfGather() {
    // Example for encryption, p = 7 (column 1, row 3): Rijndael wants state byte 4 * 5 + 3 = 23
    // there, while AES will fetch from column (1 + 3) % 4 = 0 of the half. So gathered byte 3 must
    // be byte 23, which is index 7 of the high half.
    std::array<int, 32> source{};  // gathered byte -> state byte
    for (int p = 0; p < 32; ++p) {
        const int column = p / 4, row = p % 4, half = column / 4, inHalf = column % 4;
        const int aesShifted = Forward ? (inHalf + row) % 4 : (inHalf - row + 4) % 4;
        source[4 * (4 * half + aesShifted) + row] = 4 * Source<8, Forward>(column, row) + row;
    }
    HalfGather g;
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 16; ++i) {
            const int from = source[16 * half + i];
            // Each gathered byte has a real index in one of the two masks and 0x80 in the other,
            // so ORing the two shuffles joins the halves without a clash.
            g.FromLow[half][i] = from < 16 ? static_cast<uint8_t>(from) : 0x80;  // 0x80: a zero byte
            g.FromHigh[half][i] = from >= 16 ? static_cast<uint8_t>(from - 16) : 0x80;
        }
    }
    return g;
}

constexpr HalfGather EncryptGather = MakeHalfGather<true>();
constexpr HalfGather DecryptGather = MakeHalfGather<false>();

// The target attribute lets this function use the instructions without building the whole file for
// them. Such functions may run only after HasAesInstructions has returned true. The load accepts
// any alignment, as callers pass plain byte pointers.
__attribute__((target("aes,ssse3"))) inline __m128i LoadBlock(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

template <bool Forward>
__attribute__((target("aes,ssse3"))) inline __m128i AesRound(__m128i state, __m128i key) {
    // The decrypting instruction mixes columns before it adds the key, so it needs inner round
    // keys that went through InvMixColumn, the form _decryptKeys holds.
    return Forward ? _mm_aesenc_si128(state, key) : _mm_aesdec_si128(state, key);
}

template <bool Forward>
__attribute__((target("aes,ssse3"))) inline __m128i AesLastRound(__m128i state, __m128i key) {
    return Forward ? _mm_aesenclast_si128(state, key) : _mm_aesdeclast_si128(state, key);
}

// A 128-bit block: the AES round is the Rijndael round.
template <bool Forward>
__attribute__((target("aes,ssse3"))) void AesBlock128(const uint32_t* rk, int rounds, const uint8_t* in,
                                                      uint8_t* out) {
    __m128i s = _mm_xor_si128(LoadBlock(in), LoadBlock(rk));
    for (int r = 1; r < rounds; ++r) s = AesRound<Forward>(s, LoadBlock(rk + 4 * r));
    s = AesLastRound<Forward>(s, LoadBlock(rk + 4 * rounds));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
}

// N blocks side by side: their rounds are independent, so the processor overlaps them.
template <bool Forward, int N>
__attribute__((target("aes,ssse3"))) inline void AesBlocks256(const uint32_t* rk, int rounds,
                                                              const uint8_t* in, uint8_t* out) {
    constexpr const HalfGather& g = Forward ? EncryptGather : DecryptGather;
    const __m128i lowFromLow = LoadBlock(g.FromLow[0].data()), lowFromHigh = LoadBlock(g.FromHigh[0].data());
    const __m128i highFromLow = LoadBlock(g.FromLow[1].data()),
                  highFromHigh = LoadBlock(g.FromHigh[1].data());
    __m128i low[N], high[N];
    for (int b = 0; b < N; ++b) {
        // Words 0 to 3 of a round key belong to the low half and 4 to 7 to the high half; each
        // round moves on by 8 words.
        low[b] = _mm_xor_si128(LoadBlock(in + 32 * b), LoadBlock(rk));
        high[b] = _mm_xor_si128(LoadBlock(in + 32 * b + 16), LoadBlock(rk + 4));
    }
    for (int r = 1; r <= rounds; ++r) {
        const __m128i keyLow = LoadBlock(rk + 8 * r), keyHigh = LoadBlock(rk + 8 * r + 4);
        for (int b = 0; b < N; ++b) {
            // Both gathered halves are computed before low and high are replaced, since each draws
            // on both old halves.
            const __m128i gatheredLow =
                _mm_or_si128(_mm_shuffle_epi8(low[b], lowFromLow), _mm_shuffle_epi8(high[b], lowFromHigh));
            const __m128i gatheredHigh =
                _mm_or_si128(_mm_shuffle_epi8(low[b], highFromLow), _mm_shuffle_epi8(high[b], highFromHigh));
            if (r < rounds) {
                low[b] = AesRound<Forward>(gatheredLow, keyLow);
                high[b] = AesRound<Forward>(gatheredHigh, keyHigh);
            } else {
                low[b] = AesLastRound<Forward>(gatheredLow, keyLow);
                high[b] = AesLastRound<Forward>(gatheredHigh, keyHigh);
            }
        }
    }
    for (int b = 0; b < N; ++b) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * b), low[b]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * b + 16), high[b]);
    }
}

template <bool Forward>
__attribute__((target("aes,ssse3"))) void AesBlock256(const uint32_t* rk, int rounds, const uint8_t* in,
                                                      uint8_t* out) {
    AesBlocks256<Forward, 1>(rk, rounds, in, out);
}

// CBC decryption into a separate buffer: the cipher does not chain there (each output block
// is then mixed with the ciphertext block before it, or the IV), so blocks go four at a time.
__attribute__((target("aes,ssse3"))) void AesDecryptCbc256(const uint32_t* rk, int rounds, const uint8_t* in,
                                                           uint8_t* out, size_t blocks, const uint8_t* iv) {
    for (size_t b = 0; b < blocks;) {
        // Leftover blocks go singly: 7 blocks run as 4, 1, 1, 1.
        const size_t group = blocks - b >= 4 ? 4 : 1;
        if (group == 4)
            AesBlocks256<false, 4>(rk, rounds, in + 32 * b, out + 32 * b);
        else
            AesBlocks256<false, 1>(rk, rounds, in + 32 * b, out + 32 * b);
        for (size_t j = b; j < b + group; ++j) {
            // Reads ciphertext after output has been written, so in and out must not overlap;
            // DecryptCbcRaw passes a fresh buffer.
            const uint8_t* previous = j == 0 ? iv : in + 32 * (j - 1);
            for (size_t half = 0; half < 32; half += 16) {
                auto* at = reinterpret_cast<__m128i*>(out + 32 * j + half);
                _mm_storeu_si128(at, _mm_xor_si128(LoadBlock(at), LoadBlock(previous + half)));
            }
        }
        b += group;
    }
}

bool HasAesInstructions() {
    // The processor is asked once, at the first call, and the answer is kept.
    static const bool has = [] {
        __builtin_cpu_init();  // a cipher made during static initialization may come first
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3");
    }();
    return has;
}

#endif

template <bool Forward>
BlockFunction Pick(int nb, bool portable) {
#ifdef PQ_AES_INSTRUCTIONS
    // A 24-byte block does not split into 4-column halves, so it uses the tables on every
    // processor.
    if (!portable && HasAesInstructions() && nb != 6)
        return nb == 4 ? &AesBlock128<Forward> : &AesBlock256<Forward>;
#else
    (void)portable;
#endif
    switch (nb) {
        case 4:
            return &Block<4, Forward>;
        case 6:
            return &Block<6, Forward>;
        // Stands for 8 columns, because the constructor lets through only 16, 24 and 32 bytes.
        default:
            return &Block<8, Forward>;
    }
}

bool ValidSize(size_t bytes) {
    return bytes == 16 || bytes == 24 || bytes == 32;
}

}  // namespace

// Checks both sizes before deriving anything from them, picks the block functions, then expands
// the key. The decryption schedule is computed from the finished encryption schedule, so that
// order must stay.
Rijndael::Rijndael(std::span<const uint8_t> key, size_t blockSize, Implementation implementation) {
    if (!ValidSize(key.size())) throw CryptoError("Rijndael key must be 16, 24 or 32 bytes");
    if (!ValidSize(blockSize)) throw CryptoError("Rijndael block must be 16, 24 or 32 bytes");
    const int nk = static_cast<int>(key.size() / 4);
    _nb = static_cast<int>(blockSize / 4);
    _keySize = key.size();
    // The longer of key and block sets the count: a 16-byte key with a 32-byte block gives max(4,
    // 8) + 6 = 14 rounds.
    _rounds = std::max(nk, _nb) + 6;
    _encrypt = Pick<true>(_nb, implementation == Implementation::Portable);
    _decrypt = Pick<false>(_nb, implementation == Implementation::Portable);
#ifdef PQ_AES_INSTRUCTIONS
    _aesInstructions = _encrypt == &AesBlock128<true> || _encrypt == &AesBlock256<true>;
    if (_encrypt == &AesBlock256<true>) _decryptCbc = &AesDecryptCbc256;
#endif

    // One round key of _nb words before the first round and one after each: 8 * 15 = 120 words for
    // 14 rounds and a 32-byte block.
    const int words = _nb * (_rounds + 1);
    uint32_t* w = _encryptKeys.data();
    for (int i = 0; i < nk; ++i) w[i] = Load(key.data() + 4 * i);
    // The round constant is doubled at each use rather than listed, because large blocks use many:
    // 120 words from a 4-word key take 29 steps.
    uint8_t rcon = 1;
    for (int i = nk; i < words; ++i) {
        uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            temp = SubWord((temp >> 8) | (temp << 24)) ^ rcon;  // RotWord moves row 1 to row 0
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse order, inner ones through InvMixColumns.
    for (int round = 0; round <= _rounds; ++round) {
        for (int j = 0; j < _nb; ++j) {
            const uint32_t k = w[(_rounds - round) * _nb + j];
            // The first and last keys are used without a column mix beside them, so they stay as
            // they are.
            _decryptKeys[round * _nb + j] = (round == 0 || round == _rounds) ? k : InvMixColumn(k);
        }
    }
}

void Rijndael::EncryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const {
    // The block functions get bare pointers and read and write a full block, so both lengths must
    // match exactly.
    if (in.size() != BlockSize() || out.size() != BlockSize())
        throw CryptoError("Rijndael: wrong block length");
    _encrypt(_encryptKeys.data(), _rounds, in.data(), out.data());
}

void Rijndael::DecryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const {
    if (in.size() != BlockSize() || out.size() != BlockSize())
        throw CryptoError("Rijndael: wrong block length");
    _decrypt(_decryptKeys.data(), _rounds, in.data(), out.data());
}

// Shared by the CBC methods. The loops behind it take whole blocks and read a block's worth of IV
// with no checks of their own.
void Rijndael::CheckCbcInput(std::span<const uint8_t> data, std::span<const uint8_t> iv) const {
    if (iv.size() != BlockSize()) throw CryptoError("CBC: IV length must equal the block size");
    if (data.empty() || data.size() % BlockSize() != 0)
        throw CryptoError("CBC: data is not a whole, non-zero number of blocks");
}

// Expects input already checked. Each plaintext block is mixed into a local buffer before its
// place is written, and later blocks are still untouched, so out may point at the input itself.
void Rijndael::CbcEncryptInto(std::span<const uint8_t> in, std::span<const uint8_t> iv, uint8_t* out) const {
    const size_t n = BlockSize();
    // Room for the largest block size.
    uint8_t block[32];
    const uint8_t* previous = iv.data();
    for (size_t offset = 0; offset < in.size(); offset += n) {
        for (size_t i = 0; i < n; ++i) block[i] = in[offset + i] ^ previous[i];
        _encrypt(_encryptKeys.data(), _rounds, block, out + offset);
        previous = out + offset;
    }
}

Bytes Rijndael::EncryptCbcRaw(std::span<const uint8_t> plaintext, std::span<const uint8_t> iv) const {
    CheckCbcInput(plaintext, iv);
    Bytes out(plaintext.size());
    CbcEncryptInto(plaintext, iv, out.data());
    return out;
}

Bytes Rijndael::EncryptCbc(std::span<const uint8_t> plaintext, std::span<const uint8_t> iv) const {
    // Padding adds at least one byte, so even an empty plaintext becomes a full block and passes
    // the check; 16 bytes with a 16-byte block become 32. The padded copy is then encrypted in
    // place.
    Bytes padded = Pkcs7::Pad(plaintext, BlockSize());
    CheckCbcInput(padded, iv);
    CbcEncryptInto(padded, iv, padded.data());
    return padded;
}

Bytes Rijndael::DecryptCbcRaw(std::span<const uint8_t> ciphertext, std::span<const uint8_t> iv) const {
    CheckCbcInput(ciphertext, iv);
    const size_t n = BlockSize();
    Bytes out(ciphertext.size());
    if (_decryptCbc != nullptr) {
        _decryptCbc(_decryptKeys.data(), _rounds, ciphertext.data(), out.data(), ciphertext.size() / n,
                    iv.data());
        return out;
    }
    const uint8_t* previous = iv.data();
    for (size_t offset = 0; offset < ciphertext.size(); offset += n) {
        _decrypt(_decryptKeys.data(), _rounds, ciphertext.data() + offset, out.data() + offset);
        for (size_t i = 0; i < n; ++i) out[offset + i] ^= previous[i];
        // Chains on the ciphertext, not on the decrypted output; it is still intact because out is
        // a separate buffer.
        previous = ciphertext.data() + offset;
    }
    return out;
}

Bytes Rijndael::DecryptCbc(std::span<const uint8_t> ciphertext, std::span<const uint8_t> iv) const {
    Bytes plain = DecryptCbcRaw(ciphertext, iv);
    // Only ever shrinks the buffer. A bad pad throws here, so the caller gets no partial
    // plaintext.
    plain.resize(Pkcs7::UnpaddedLength(plain, BlockSize()));
    return plain;
}

}  // namespace Platform::Crypto
