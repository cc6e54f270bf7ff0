#include "platform/crypto/Rijndael256.h"

#include "platform/crypto/Bytes.h"
#include "platform/crypto/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#define QEL_RIJNDAEL_X86 1
#include <immintrin.h>
#endif

namespace qel {
namespace {

using Table = std::array<std::uint32_t, 256>;

// Multiplies by x in GF(2^8): a bit shifted out at the top is folded back with 0x1b, so 0x80 gives
// 0x1b.
constexpr std::uint8_t xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

// Shift-and-add multiplication: a doubles for each bit of b and is XORed in where that bit is set,
// so gmul(s, 3) is s ^ xtime(s).
constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return r;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// n must be 1..31, since a shift by 32 is undefined; makeTable skips the call for rotation 0.
constexpr std::uint32_t ror32(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// S-box from the multiplicative inverse and the affine map, walking the field with the generator 3.
constexpr std::array<std::uint8_t, 256> makeSbox() {
    std::array<std::uint8_t, 256> s{};
    std::uint8_t p = 1, q = 1;
    do {
        // 3 generates the 255 non-zero elements, so p visits each once while q stays its inverse,
        // and the loop ends when p is 1 again.
        p = static_cast<std::uint8_t>(p ^ xtime(p));  // p *= 3
        q ^= static_cast<std::uint8_t>(q << 1);       // q /= 3
        q ^= static_cast<std::uint8_t>(q << 2);
        q ^= static_cast<std::uint8_t>(q << 4);
        if (q & 0x80) q ^= 0x09;
        s[p] = static_cast<std::uint8_t>(q ^ rotl8(q, 1) ^ rotl8(q, 2) ^ rotl8(q, 3) ^ rotl8(q, 4) ^ 0x63);
    } while (p != 1);
    // Zero has no inverse and the walk does not reach it; the affine map of 0 is just its
    // constant.
    s[0] = 0x63;
    return s;
}

constexpr std::array<std::uint8_t, 256> kSbox = makeSbox();

constexpr std::array<std::uint8_t, 256> makeInvSbox() {
    std::array<std::uint8_t, 256> inv{};
    for (int i = 0; i < 256; ++i) inv[kSbox[i]] = static_cast<std::uint8_t>(i);
    return inv;
}

constexpr std::array<std::uint8_t, 256> kInvSbox = makeInvSbox();

// Words are big-endian: the most significant byte is row 0 of a state column.
constexpr std::uint32_t word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

// Each entry merges the S-box with one byte's share of the column mix, so a round needs four
// lookups per column. Forward entry 0 has s = 0x63 and gives 0xc66363a5; rotated by 8 for row 1 it
// is 0xa5c66363.
constexpr Table makeTable(bool inverse, int rotation) {
    Table t{};
    for (int i = 0; i < 256; ++i) {
        std::uint32_t w;
        if (inverse) {
            const std::uint8_t s = kInvSbox[i];
            w = word(gmul(s, 14), gmul(s, 9), gmul(s, 13), gmul(s, 11));
        } else {
            const std::uint8_t s = kSbox[i];
            w = word(gmul(s, 2), s, s, gmul(s, 3));
        }
        t[i] = rotation ? ror32(w, rotation) : w;
    }
    return t;
}

// The four rotations of a direction side by side: one base register reaches them all, which leaves
// the rounds enough registers for the whole state.
struct Tables {
    Table t[4];
};
constexpr Tables makeTables(bool inverse) {
    return {{makeTable(inverse, 0), makeTable(inverse, 8), makeTable(inverse, 16), makeTable(inverse, 24)}};
}
alignas(64) constexpr Tables kTe = makeTables(false);
alignas(64) constexpr Tables kTd = makeTables(true);
constexpr const Table &kTd0 = kTd.t[0], &kTd1 = kTd.t[1], &kTd2 = kTd.t[2], &kTd3 = kTd.t[3];

// The last encryption round's SubBytes with each row's byte already in its place, so that the last
// round is taken apart like the others instead of shifting the bytes together (3 % faster). The
// same for decryption made it 5 % slower, so decryption keeps the byte S-box.
constexpr Tables makeLastTables() {
    Tables l{};
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 256; ++i) l.t[r][i] = std::uint32_t{kSbox[i]} << (24 - 8 * r);
    return l;
}
alignas(64) constexpr Tables kSe = makeLastTables();

static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xed && kInvSbox[0x63] == 0x00);

// ShiftRows offsets of rows 1..3 for an eight-column block.
constexpr int kC1 = 1, kC2 = 3, kC3 = 4;

inline std::uint32_t load(const std::uint8_t* p) { return word(p[0], p[1], p[2], p[3]); }

inline void store(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

inline std::uint8_t b0(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 24); }
inline std::uint8_t b1(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 16); }
inline std::uint8_t b2(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 8); }
inline std::uint8_t b3(std::uint32_t w) { return static_cast<std::uint8_t>(w); }

std::uint32_t subWord(std::uint32_t w) { return word(kSbox[b0(w)], kSbox[b1(w)], kSbox[b2(w)], kSbox[b3(w)]); }

// One state word of a round taken apart, each byte's table word xored into the column it moves to
// (a0 gets row 0's). The rounds are bound by the integer units; on x86-64 the bytes come out with
// one instruction each (the second byte through the word's high-byte register, the word shifted in
// place once) and a single index register, where the compiler's code copies the word for each
// shift: a ninth fewer instructions per round. Baseline x86-64 instructions only; elsewhere, or with
// QEL_RIJNDAEL_PLAIN defined, the same in C++.
inline void takeApart(std::uint32_t w, const Tables& tables, std::uint32_t& a0, std::uint32_t& a1, std::uint32_t& a2,
                      std::uint32_t& a3) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(QEL_RIJNDAEL_PLAIN)
    static_assert(sizeof(Table) == 1024);
    std::uint64_t i;
    asm("movzbl %b[w], %k[i]\n\t"
        "xorl 3072(%[T],%[i],4), %[a3]\n\t"
        "movzbl %h[w], %k[i]\n\t"
        "xorl 2048(%[T],%[i],4), %[a2]\n\t"
        "shrl $16, %[w]\n\t"
        "movzbl %b[w], %k[i]\n\t"
        "xorl 1024(%[T],%[i],4), %[a1]\n\t"
        "movzbl %h[w], %k[i]\n\t"
        "xorl (%[T],%[i],4), %[a0]"
        : [w] "+Q"(w), [i] "=&R"(i), [a0] "+r"(a0), [a1] "+r"(a1), [a2] "+r"(a2), [a3] "+r"(a3)
        : [T] "r"(tables.t), "m"(tables));
#else
    const Table* T = tables.t;
    a3 ^= T[3][b3(w)];
    a2 ^= T[2][b2(w)];
    a1 ^= T[1][b1(w)];
    a0 ^= T[0][b0(w)];
#endif
}

#ifdef QEL_RIJNDAEL_X86

// AESENC/AESDEC apply AES's ShiftRows to a four-column half, with offsets 0..3 within the half; the
// eight-column block's offsets (0, 1, 3, 4) move bytes across the halves. Each half is therefore
// assembled beforehand from both, so that AES's ShiftRows leaves exactly the bytes that the wide
// ShiftRows would have put there: a blend picks, per byte position, the half it comes from, and a
// byte shuffle moves it into place. SubBytes works byte by byte and commutes with the moves;
// MixColumns and AddRoundKey work on single columns.
struct HalfMoves {
    alignas(16) std::uint8_t select[2][16];   // 0x80: take the byte from the high half
    alignas(16) std::uint8_t shuffle[2][16];  // source position within the blended half
};

constexpr int kOffsets[4] = {0, kC1, kC2, kC3};

// For each input byte of AES's row shift this finds the column where the byte ends up, then the
// wide column that belongs there. Example, forward, h = 0, c = 3, r = 2: outColumn is 1, wide is 1
// + 3 = 4 and src is 18, so select[0][2] is 0x80 and shuffle[0][14] is 2. A row's four wide
// columns are consecutive modulo 8 and so differ modulo 4, which keeps two sources from claiming
// one select slot.
constexpr HalfMoves makeHalfMoves(bool inverse) {
    HalfMoves m{};
    for (int h = 0; h < 2; ++h) {
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                // AES's (Inv)ShiftRows reads column c of its input into column c -/+ r of its output.
                const int outColumn = inverse ? (c + r) & 3 : (c - r) & 3;
                const int wide = inverse ? (4 * h + outColumn - kOffsets[r]) & 7 : (4 * h + outColumn + kOffsets[r]) & 7;
                const int src = 4 * wide + r;
                m.select[h][src % 16] = src >= 16 ? 0x80 : 0;
                m.shuffle[h][4 * c + r] = static_cast<std::uint8_t>(src % 16);
            }
        }
    }
    return m;
}

constexpr HalfMoves kEncMoves = makeHalfMoves(false), kDecMoves = makeHalfMoves(true);

[[gnu::target("aes,sse4.1")]] inline __m128i loadBlock(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Compiled for these instructions whatever the build's base target, so callers must check engine_
// first. rk holds 32 bytes per round, low half and then high half.
template <bool Inverse>
[[gnu::target("aes,sse4.1")]] void cryptAesNi(const std::uint8_t* rk, const std::uint8_t* in, std::uint8_t* out) {
    const HalfMoves& m = Inverse ? kDecMoves : kEncMoves;
    const __m128i sel0 = _mm_load_si128(reinterpret_cast<const __m128i*>(m.select[0]));
    const __m128i sel1 = _mm_load_si128(reinterpret_cast<const __m128i*>(m.select[1]));
    const __m128i shuf0 = _mm_load_si128(reinterpret_cast<const __m128i*>(m.shuffle[0]));
    const __m128i shuf1 = _mm_load_si128(reinterpret_cast<const __m128i*>(m.shuffle[1]));
    __m128i lo = _mm_xor_si128(loadBlock(in), loadBlock(rk));
    __m128i hi = _mm_xor_si128(loadBlock(in + 16), loadBlock(rk + 16));
#pragma GCC unroll 13
    for (int r = 1; r < Rijndael256::kRounds; ++r) {
        // a and b are both built from the old lo and hi before either is replaced, as each half
        // needs bytes from both.
        const __m128i a = _mm_shuffle_epi8(_mm_blendv_epi8(lo, hi, sel0), shuf0);
        const __m128i b = _mm_shuffle_epi8(_mm_blendv_epi8(lo, hi, sel1), shuf1);
        if constexpr (Inverse) {
            lo = _mm_aesdec_si128(a, loadBlock(rk + 32 * r));
            hi = _mm_aesdec_si128(b, loadBlock(rk + 32 * r + 16));
        } else {
            lo = _mm_aesenc_si128(a, loadBlock(rk + 32 * r));
            hi = _mm_aesenc_si128(b, loadBlock(rk + 32 * r + 16));
        }
    }
    constexpr int last = 32 * Rijndael256::kRounds;
    const __m128i a = _mm_shuffle_epi8(_mm_blendv_epi8(lo, hi, sel0), shuf0);
    const __m128i b = _mm_shuffle_epi8(_mm_blendv_epi8(lo, hi, sel1), shuf1);
    if constexpr (Inverse) {
        lo = _mm_aesdeclast_si128(a, loadBlock(rk + last));
        hi = _mm_aesdeclast_si128(b, loadBlock(rk + last + 16));
    } else {
        lo = _mm_aesenclast_si128(a, loadBlock(rk + last));
        hi = _mm_aesenclast_si128(b, loadBlock(rk + last + 16));
    }
    // out is first written here, after all of in has been read, so the two may be the same block.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), hi);
}

#endif

}  // namespace

bool Rijndael256::available(Engine engine) {
    switch (engine) {
        case Engine::Portable:
            return true;
        case Engine::AesNi:
#ifdef QEL_RIJNDAEL_X86
            return CpuFeatures::aesNi();
#else
            return false;
#endif
    }
    return false;
}

Rijndael256::Engine Rijndael256::best() { return available(Engine::AesNi) ? Engine::AesNi : Engine::Portable; }

Rijndael256::Rijndael256(std::span<const std::uint8_t, kKeySize> key, Engine engine)
    : engine_(available(engine) ? engine : Engine::Portable) {
    // engine_ is already resolved by the initialiser, which matters because setKey reads it.
    setKey(key);
}

Rijndael256::~Rijndael256() {
    wipe(enc_.data(), sizeof enc_);
    wipe(dec_.data(), sizeof dec_);
    wipe(encBytes_.data(), sizeof encBytes_);
    wipe(decBytes_.data(), sizeof decBytes_);
}

void Rijndael256::setKey(std::span<const std::uint8_t, kKeySize> key) {
    constexpr int nk = 8;
    for (int i = 0; i < nk; ++i) enc_[i] = load(key.data() + 4 * i);
    std::uint8_t rcon = 1;
    for (std::size_t i = nk; i < kWords; ++i) {
        std::uint32_t t = enc_[i - 1];
        if (i % nk == 0) {
            // ror32 by 24 is a rotation left by one byte: 0x01020304 becomes 0x02030401. rcon
            // takes 14 values over the schedule and passes from 0x80 to 0x1b on the way.
            t = subWord(ror32(t, 24)) ^ (std::uint32_t{rcon} << 24);
            rcon = xtime(rcon);
        } else if (i % nk == 4) {
            // 256-bit keys get this extra substitution halfway through each group of eight words.
            t = subWord(t);
        }
        enc_[i] = enc_[i - nk] ^ t;
    }
    // Equivalent inverse cipher: round keys in reverse order, inner ones through InvMixColumns.
    for (int r = 0; r <= kRounds; ++r) {
        for (int j = 0; j < 8; ++j) {
            // r = 0 takes words 112..119, the last encryption round key.
            const std::uint32_t w = enc_[8 * (kRounds - r) + j];
            if (r == 0 || r == kRounds) {
                dec_[8 * r + j] = w;
            } else {
                // The Td tables contain the inverse S-box, so indexing them through kSbox cancels
                // it and leaves InvMixColumns alone.
                dec_[8 * r + j] = kTd0[kSbox[b0(w)]] ^ kTd1[kSbox[b1(w)]] ^ kTd2[kSbox[b2(w)]] ^ kTd3[kSbox[b3(w)]];
            }
        }
    }
    // The portable engine reads only the word schedules. store writes row 0 first, the byte order
    // the instructions expect.
    if (engine_ == Engine::AesNi) {
        for (std::size_t i = 0; i < kWords; ++i) {
            store(encBytes_.data() + 4 * i, enc_[i]);
            store(decBytes_.data() + 4 * i, dec_[i]);
        }
    }
}

void Rijndael256::encryptBlock(ConstBlock in, Block out) const {
#ifdef QEL_RIJNDAEL_X86
    if (engine_ == Engine::AesNi) return cryptAesNi<false>(encBytes_.data(), in.data(), out.data());
#endif
    const std::uint32_t* rk = enc_.data();
    const Tables& T = kTe;
    std::uint32_t s[8], t[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) s[j] = load(in.data() + 4 * j) ^ rk[j];
#pragma GCC unroll 13
    for (int r = 1; r < kRounds; ++r) {
        rk += 8;
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) t[j] = rk[j];
        // Each word taken apart at once, its bytes into the four columns they move to, so that it is
        // not needed again: fewer copies of the state than reading each column's four sources.
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) takeApart(s[k], T, t[k], t[(k - kC1) & 7], t[(k - kC2) & 7], t[(k - kC3) & 7]);
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) s[j] = t[j];
    }
    rk += 8;
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) t[j] = rk[j];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) takeApart(s[k], kSe, t[k], t[(k - kC1) & 7], t[(k - kC2) & 7], t[(k - kC3) & 7]);
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) store(out.data() + 4 * j, t[j]);
}

void Rijndael256::decryptBlock(ConstBlock in, Block out) const {
#ifdef QEL_RIJNDAEL_X86
    if (engine_ == Engine::AesNi) return cryptAesNi<true>(decBytes_.data(), in.data(), out.data());
#endif
    const std::uint32_t* rk = dec_.data();
    const Tables& T = kTd;
    std::uint32_t s[8], t[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) s[j] = load(in.data() + 4 * j) ^ rk[j];
#pragma GCC unroll 13
    for (int r = 1; r < kRounds; ++r) {
        rk += 8;
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) t[j] = rk[j];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) takeApart(s[k], T, t[k], t[(k + kC1) & 7], t[(k + kC2) & 7], t[(k + kC3) & 7]);
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) s[j] = t[j];
    }
    rk += 8;
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        t[j] = word(kInvSbox[b0(s[j])], kInvSbox[b1(s[(j - kC1) & 7])], kInvSbox[b2(s[(j - kC2) & 7])],
                    kInvSbox[b3(s[(j - kC3) & 7])]) ^
               rk[j];
    }
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) store(out.data() + 4 * j, t[j]);
}

}  // namespace qel
