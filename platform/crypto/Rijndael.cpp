#include "platform/crypto/Rijndael.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Pkcs7.h"

namespace Platform::Crypto {

namespace {

// A state column is one 32-bit word with row 0 in the low byte.
constexpr uint8_t XTime(uint8_t x) {
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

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
    if (x == 0) return 0;
    uint8_t result = 1;  // x^254 is the inverse in GF(2^8)
    uint8_t base = x;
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
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

struct Tables {
    std::array<uint8_t, 256> S{};
    std::array<uint8_t, 256> InvS{};
    std::array<std::array<uint32_t, 256>, 4> Te{};  // SubBytes + MixColumns, one table per row
    std::array<std::array<uint32_t, 256>, 4> Td{};  // InvSubBytes + InvMixColumns
};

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
    if constexpr (Nb == 8) return row == 1 ? 1 : row == 2 ? 3 : 4;
    return row;
}

uint32_t SubWord(uint32_t w) {
    return uint32_t{T.S[Byte(w, 0)]} | uint32_t{T.S[Byte(w, 1)]} << 8 | uint32_t{T.S[Byte(w, 2)]} << 16 |
           uint32_t{T.S[Byte(w, 3)]} << 24;
}

uint32_t InvMixColumn(uint32_t w) {
    return T.Td[0][T.S[Byte(w, 0)]] ^ T.Td[1][T.S[Byte(w, 1)]] ^ T.Td[2][T.S[Byte(w, 2)]] ^
           T.Td[3][T.S[Byte(w, 3)]];
}

// Column j of the next state takes row r from column j + Shift(r) (encryption) or
// j - Shift(r) (decryption); the index sequence unrolls every column.
template <int Nb, bool Forward>
constexpr int Source(int column, int row) {
    return Forward ? (column + Shift<Nb>(row)) % Nb : (column - Shift<Nb>(row) + Nb) % Nb;
}

template <int Nb, bool Forward, size_t... J>
inline void Round(const uint32_t* s, uint32_t* t, const uint32_t* rk, std::index_sequence<J...>) {
    constexpr auto& tab = Forward ? T.Te : T.Td;
    ((t[J] = tab[0][Byte(s[Source<Nb, Forward>(J, 0)], 0)] ^ tab[1][Byte(s[Source<Nb, Forward>(J, 1)], 1)] ^
             tab[2][Byte(s[Source<Nb, Forward>(J, 2)], 2)] ^ tab[3][Byte(s[Source<Nb, Forward>(J, 3)], 3)] ^
             rk[J]),
     ...);
}

template <int Nb, bool Forward, size_t... J>
inline void FinalRound(const uint32_t* s, uint8_t* out, const uint32_t* rk, std::index_sequence<J...>) {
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
    for (int j = 0; j < Nb; ++j) s[j] = Load(in + 4 * j) ^ rk[j];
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

template <bool Forward>
BlockFunction Pick(int nb) {
    switch (nb) {
        case 4:
            return &Block<4, Forward>;
        case 6:
            return &Block<6, Forward>;
        default:
            return &Block<8, Forward>;
    }
}

bool ValidSize(size_t bytes) {
    return bytes == 16 || bytes == 24 || bytes == 32;
}

}  // namespace

Rijndael::Rijndael(std::span<const uint8_t> key, size_t blockSize) {
    if (!ValidSize(key.size())) throw CryptoError("Rijndael key must be 16, 24 or 32 bytes");
    if (!ValidSize(blockSize)) throw CryptoError("Rijndael block must be 16, 24 or 32 bytes");
    const int nk = static_cast<int>(key.size() / 4);
    _nb = static_cast<int>(blockSize / 4);
    _keySize = key.size();
    _rounds = std::max(nk, _nb) + 6;
    _encrypt = Pick<true>(_nb);
    _decrypt = Pick<false>(_nb);

    const int words = _nb * (_rounds + 1);
    uint32_t* w = _encryptKeys.data();
    for (int i = 0; i < nk; ++i) w[i] = Load(key.data() + 4 * i);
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
            _decryptKeys[round * _nb + j] = (round == 0 || round == _rounds) ? k : InvMixColumn(k);
        }
    }
}

void Rijndael::EncryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const {
    if (in.size() != BlockSize() || out.size() != BlockSize())
        throw CryptoError("Rijndael: wrong block length");
    _encrypt(_encryptKeys.data(), _rounds, in.data(), out.data());
}

void Rijndael::DecryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const {
    if (in.size() != BlockSize() || out.size() != BlockSize())
        throw CryptoError("Rijndael: wrong block length");
    _decrypt(_decryptKeys.data(), _rounds, in.data(), out.data());
}

void Rijndael::CheckCbcInput(std::span<const uint8_t> data, std::span<const uint8_t> iv) const {
    if (iv.size() != BlockSize()) throw CryptoError("CBC: IV length must equal the block size");
    if (data.empty() || data.size() % BlockSize() != 0)
        throw CryptoError("CBC: data is not a whole, non-zero number of blocks");
}

void Rijndael::CbcEncryptInto(std::span<const uint8_t> in, std::span<const uint8_t> iv, uint8_t* out) const {
    const size_t n = BlockSize();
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
    Bytes padded = Pkcs7::Pad(plaintext, BlockSize());
    CheckCbcInput(padded, iv);
    CbcEncryptInto(padded, iv, padded.data());
    return padded;
}

Bytes Rijndael::DecryptCbcRaw(std::span<const uint8_t> ciphertext, std::span<const uint8_t> iv) const {
    CheckCbcInput(ciphertext, iv);
    const size_t n = BlockSize();
    Bytes out(ciphertext.size());
    const uint8_t* previous = iv.data();
    for (size_t offset = 0; offset < ciphertext.size(); offset += n) {
        _decrypt(_decryptKeys.data(), _rounds, ciphertext.data() + offset, out.data() + offset);
        for (size_t i = 0; i < n; ++i) out[offset + i] ^= previous[i];
        previous = ciphertext.data() + offset;
    }
    return out;
}

Bytes Rijndael::DecryptCbc(std::span<const uint8_t> ciphertext, std::span<const uint8_t> iv) const {
    Bytes plain = DecryptCbcRaw(ciphertext, iv);
    plain.resize(Pkcs7::UnpaddedLength(plain, BlockSize()));
    return plain;
}

}  // namespace Platform::Crypto
