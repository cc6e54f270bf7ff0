/*
 * Turns message blocks into a five-word state, either in plain C++ or with the x86 SHA
 * instructions, and pads byte streams into digests. Each engine has a path over whole blocks and a
 * short one for a digest given as words, and both end in that engine's single round function. The
 * lookups return plain function pointers, so the processor is checked per lookup, not per block.
 * Hasher keeps one such pointer and buffers partial blocks between updates; finish must come last.
 */
#include "platform/crypto/Sha1.h"

#include <algorithm>
#include <cstring>

#include "platform/crypto/Bytes.h"
#include "platform/crypto/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#define QEL_SHA1_X86 1
#include <immintrin.h>
#endif

namespace qel::Sha1 {
namespace {

// Bit length of a message of one whole block and a 20-byte digest.
constexpr std::uint32_t kDigestMessageBits = (kBlockSize + kDigestSize) * 8;

// n must lie in 1 to 31, as the callers' 1, 5 and 30 do; 0 would shift right by 32, which is
// undefined.
inline std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline std::uint32_t loadBig(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The 80 rounds over one block given as 16 message words (the schedule is built in w).
void roundsPortable(State& state, std::uint32_t (&w)[16]) {
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    // A 16-word ring of the message schedule; each round rotates the five working words.
    const auto round = [&](int i, std::uint32_t f, std::uint32_t k) {
        std::uint32_t m;
        if (i < 16) {
            m = w[i];
        } else {
            // The words 3, 8, 14 and 16 back, modulo 16. Round 16 reads slots 13, 8, 2 and 0, then
            // overwrites slot 0, whose old word no later round needs.
            m = rotl(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15], 1);
            w[i & 15] = m;
        }
        const std::uint32_t t = rotl(a, 5) + f + e + k + m;
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    };
#pragma GCC unroll 20
    for (int i = 0; i < 20; ++i) round(i, (b & c) | (~b & d), 0x5a827999u);
#pragma GCC unroll 20
    for (int i = 20; i < 40; ++i) round(i, b ^ c ^ d, 0x6ed9eba1u);
#pragma GCC unroll 20
    for (int i = 40; i < 60; ++i) round(i, (b & c) | (b & d) | (c & d), 0x8f1bbcdcu);
#pragma GCC unroll 20
    for (int i = 60; i < 80; ++i) round(i, b ^ c ^ d, 0xca62c1d6u);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void compressPortable(State& state, const std::uint8_t* blocks, std::size_t count) {
    std::uint32_t w[16];
    for (; count; --count, blocks += kBlockSize) {
        for (int i = 0; i < 16; ++i) w[i] = loadBig(blocks + 4 * i);
        roundsPortable(state, w);
    }
    // The rounds leave schedule words here from which the last block could be worked back, so they
    // are cleared before returning.
    wipe(w, sizeof w);
}

void compressDigestPortable(State& state, const State& digest) {
    // Words 6 to 14 start as zero. The padding bit directly follows the digest, and the length,
    // (64 + 20) * 8 = 672 bits, fits in the last word alone.
    std::uint32_t w[16] = {digest[0], digest[1], digest[2], digest[3], digest[4], 0x80000000u};
    w[15] = kDigestMessageBits;
    roundsPortable(state, w);
    wipe(w, sizeof w);
}

#ifdef QEL_SHA1_X86

// With the SHA extensions ABCD sits in one register, A in the top lane, and E in the top lane of
// another; message quads likewise carry their first word in the top lane.

// Four rounds (group G of 20). w is a ring of the last four message quads, w[0..3] given for the
// first four groups; e carries the value from which this group's E input is formed and receives
// ABCD before the rounds, from which the next group's is formed.
template <int G>
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void quad(__m128i (&w)[4], __m128i& abcd, __m128i& e) {
    // Group 4 builds words 16 to 19 in w[0] from w[0], w[1], w[2] and w[3]. The oldest quad is
    // replaced in place, so the groups must run in ascending order.
    if constexpr (G >= 4) {
        w[G & 3] = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(w[G & 3], w[(G - 3) & 3]), w[(G - 2) & 3]),
                                      w[(G - 1) & 3]);
    }
    // Only group 0 has the real E to add. Later, E is the A of four rounds earlier rotated by 30,
    // which sha1nexte derives from the saved ABCD while adding the message quad.
    const __m128i in = G == 0 ? _mm_add_epi32(e, w[0]) : _mm_sha1nexte_epu32(e, w[G & 3]);
    e = abcd;
    // G / 5 picks the round function and constant: groups 0 to 4 give 0, groups 15 to 19 give 3.
    // The instruction takes it as an immediate, hence the template parameter.
    abcd = _mm_sha1rnds4_epu32(abcd, in, G / 5);
}

// The 80 rounds and the final additions over one block.
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void roundsShaExtensions(__m128i (&w)[4], __m128i& abcd,
                                                                                  __m128i& e0) {
    const __m128i abcdIn = abcd;
    __m128i e = e0;
    quad<0>(w, abcd, e);
    quad<1>(w, abcd, e);
    quad<2>(w, abcd, e);
    quad<3>(w, abcd, e);
    quad<4>(w, abcd, e);
    quad<5>(w, abcd, e);
    quad<6>(w, abcd, e);
    quad<7>(w, abcd, e);
    quad<8>(w, abcd, e);
    quad<9>(w, abcd, e);
    quad<10>(w, abcd, e);
    quad<11>(w, abcd, e);
    quad<12>(w, abcd, e);
    quad<13>(w, abcd, e);
    quad<14>(w, abcd, e);
    quad<15>(w, abcd, e);
    quad<16>(w, abcd, e);
    quad<17>(w, abcd, e);
    quad<18>(w, abcd, e);
    quad<19>(w, abcd, e);
    // e holds ABCD from before group 19, so this forms the final E and adds the incoming one in a
    // single step. That is why e0 stays untouched during the rounds.
    e0 = _mm_sha1nexte_epu32(e, e0);
    abcd = _mm_add_epi32(abcd, abcdIn);
}

[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void loadState(const State& s, __m128i& abcd, __m128i& e) {
    // 0x1b reverses the four lanes, moving s[0] from the lowest to the top; storeState undoes it
    // the same way.
    abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data())), 0x1b);
    e = _mm_set_epi32(static_cast<int>(s[4]), 0, 0, 0);
}

[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void storeState(__m128i abcd, __m128i e, State& s) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s.data()), _mm_shuffle_epi32(abcd, 0x1b));
    s[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}

[[gnu::target("sha,sse4.1")]] void compressShaExtensions(State& state, const std::uint8_t* blocks, std::size_t count) {
    // Message words are big-endian: reversing all 16 bytes puts word 0 in the top lane, byte-swapped.
    const __m128i order = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd, e;
    loadState(state, abcd, e);
    for (; count; --count, blocks += kBlockSize) {
        __m128i w[4];
        for (int i = 0; i < 4; ++i) {
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), order);
        }
        roundsShaExtensions(w, abcd, e);
    }
    storeState(abcd, e, state);
}

[[gnu::target("sha,sse4.1")]] void compressDigestShaExtensions(State& state, const State& digest) {
    __m128i abcd, e, w[4];
    loadState(state, abcd, e);
    loadState(digest, w[0], w[1]);  // the digest's words 0..3, then word 4 in the top lane
    // Lane 2 is word 5, right after the digest's last word in lane 3.
    w[1] = _mm_insert_epi32(w[1], static_cast<int>(0x80000000u), 2);
    w[2] = _mm_setzero_si128();
    // The last argument is the lowest lane, so the length lands in word 15.
    w[3] = _mm_set_epi32(0, 0, 0, static_cast<int>(kDigestMessageBits));
    roundsShaExtensions(w, abcd, e);
    storeState(abcd, e, state);
}

#endif

}  // namespace

bool available(Engine engine) {
    switch (engine) {
        case Engine::Portable:
            return true;
        case Engine::ShaExtensions:
#ifdef QEL_SHA1_X86
            return CpuFeatures::shaExtensions();
#else
            return false;
#endif
    }
    return false;
}

Engine best() { return available(Engine::ShaExtensions) ? Engine::ShaExtensions : Engine::Portable; }

Compress compressor(Engine engine) {
#ifdef QEL_SHA1_X86
    // Availability is checked again here, so asking for this engine on a processor without it
    // yields the portable code rather than an illegal instruction.
    if (engine == Engine::ShaExtensions && available(engine)) return compressShaExtensions;
#endif
    (void)engine;
    return compressPortable;
}

CompressDigest digestCompressor(Engine engine) {
#ifdef QEL_SHA1_X86
    if (engine == Engine::ShaExtensions && available(engine)) return compressDigestShaExtensions;
#endif
    (void)engine;
    return compressDigestPortable;
}

void storeDigest(const State& state, std::uint8_t* out) {
    for (std::size_t i = 0; i < state.size(); ++i) {
        out[4 * i] = static_cast<std::uint8_t>(state[i] >> 24);
        out[4 * i + 1] = static_cast<std::uint8_t>(state[i] >> 16);
        out[4 * i + 2] = static_cast<std::uint8_t>(state[i] >> 8);
        out[4 * i + 3] = static_cast<std::uint8_t>(state[i]);
    }
}

Hasher::Hasher(Engine engine) : Hasher(engine, kInitialState, 0) {}

// Earlier blocks count towards the length field: after one absorbed block and 20 more bytes,
// finish writes (64 + 20) * 8 = 672 bits.
Hasher::Hasher(Engine engine, const State& state, std::uint64_t absorbedBlocks)
    : compress_(compressor(engine)), state_(state), length_(absorbedBlocks * kBlockSize) {}

Hasher::~Hasher() {
    wipe(state_.data(), sizeof state_);
    wipe(buffer_.data(), buffer_.size());
}

void Hasher::update(std::span<const std::uint8_t> bytes) {
    length_ += bytes.size();
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    if (buffered_) {
        // With 50 bytes buffered and 30 arriving, 14 complete the block, which is compressed, and
        // the other 16 start the next one.
        const std::size_t take = std::min(n, kBlockSize - buffered_);
        std::memcpy(buffer_.data() + buffered_, p, take);
        buffered_ += take;
        p += take;
        n -= take;
        if (buffered_ < kBlockSize) return;
        compress_(state_, buffer_.data(), 1);
        buffered_ = 0;
    }
    // Whole blocks are compressed straight from the input, without a copy through the buffer.
    if (const std::size_t whole = n / kBlockSize) {
        compress_(state_, p, whole);
        p += whole * kBlockSize;
        n -= whole * kBlockSize;
    }
    if (n) std::memcpy(buffer_.data(), p, n);
    buffered_ = n;
}

Digest Hasher::finish() {
    const std::uint64_t bits = length_ * 8;
    // There is room for this byte because update compresses a full buffer at once, leaving at most
    // 63 bytes.
    buffer_[buffered_++] = 0x80;
    // The length needs the last 8 bytes. With 55 bytes buffered the marker makes 56 and it still
    // fits; with 56 it makes 57, so this block is zero-filled and the length goes into another.
    if (buffered_ > kBlockSize - 8) {
        std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(buffered_), buffer_.end(), 0);
        compress_(state_, buffer_.data(), 1);
        buffered_ = 0;
    }
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(buffered_), buffer_.end() - 8, 0);
    for (int i = 0; i < 8; ++i) buffer_[kBlockSize - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    compress_(state_, buffer_.data(), 1);
    buffered_ = 0;
    Digest out;
    storeDigest(state_, out.data());
    return out;
}

Digest digest(std::span<const std::uint8_t> bytes, Engine engine) {
    Hasher h(engine);
    h.update(bytes);
    return h.finish();
}

}  // namespace qel::Sha1
