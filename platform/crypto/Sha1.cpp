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

inline std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline std::uint32_t loadBig(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void compressPortable(State& state, const std::uint8_t* blocks, std::size_t count) {
    for (; count; --count, blocks += kBlockSize) {
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i) w[i] = loadBig(blocks + 4 * i);
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        // A 16-word ring of the message schedule; each round rotates the five working words.
        const auto round = [&](int i, std::uint32_t f, std::uint32_t k) {
            std::uint32_t m;
            if (i < 16) {
                m = w[i];
            } else {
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
        wipe(w, sizeof w);
    }
}

#ifdef QEL_SHA1_X86

// Four rounds (group G of 20) with the SHA extensions. w is a ring of the last four message quads;
// e carries the E input of this group, eNext receives ABCD before the rounds, from which the next
// group's E is derived.
template <int G>
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void quad(__m128i (&w)[4], __m128i& abcd, __m128i& e,
                                                                   const std::uint8_t* block, __m128i order) {
    if constexpr (G < 4) {
        w[G] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * G)), order);
    } else {
        w[G & 3] = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(w[G & 3], w[(G - 3) & 3]), w[(G - 2) & 3]),
                                      w[(G - 1) & 3]);
    }
    const __m128i in = G == 0 ? _mm_add_epi32(e, w[0]) : _mm_sha1nexte_epu32(e, w[G & 3]);
    e = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, in, G / 5);
}

[[gnu::target("sha,sse4.1")]] void compressShaExtensions(State& state, const std::uint8_t* blocks, std::size_t count) {
    // Message words are big-endian and the instructions want word 0 in the top lane: reverse all 16 bytes.
    const __m128i order = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data())), 0x1b);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; count; --count, blocks += kBlockSize) {
        const __m128i abcdIn = abcd, eIn = e0;
        __m128i w[4];
        __m128i e = e0;
        quad<0>(w, abcd, e, blocks, order);
        quad<1>(w, abcd, e, blocks, order);
        quad<2>(w, abcd, e, blocks, order);
        quad<3>(w, abcd, e, blocks, order);
        quad<4>(w, abcd, e, blocks, order);
        quad<5>(w, abcd, e, blocks, order);
        quad<6>(w, abcd, e, blocks, order);
        quad<7>(w, abcd, e, blocks, order);
        quad<8>(w, abcd, e, blocks, order);
        quad<9>(w, abcd, e, blocks, order);
        quad<10>(w, abcd, e, blocks, order);
        quad<11>(w, abcd, e, blocks, order);
        quad<12>(w, abcd, e, blocks, order);
        quad<13>(w, abcd, e, blocks, order);
        quad<14>(w, abcd, e, blocks, order);
        quad<15>(w, abcd, e, blocks, order);
        quad<16>(w, abcd, e, blocks, order);
        quad<17>(w, abcd, e, blocks, order);
        quad<18>(w, abcd, e, blocks, order);
        quad<19>(w, abcd, e, blocks, order);
        e0 = _mm_sha1nexte_epu32(e, eIn);
        abcd = _mm_add_epi32(abcd, abcdIn);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data()), _mm_shuffle_epi32(abcd, 0x1b));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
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
    if (engine == Engine::ShaExtensions && available(engine)) return compressShaExtensions;
#endif
    (void)engine;
    return compressPortable;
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
        const std::size_t take = std::min(n, kBlockSize - buffered_);
        std::memcpy(buffer_.data() + buffered_, p, take);
        buffered_ += take;
        p += take;
        n -= take;
        if (buffered_ < kBlockSize) return;
        compress_(state_, buffer_.data(), 1);
        buffered_ = 0;
    }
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
    buffer_[buffered_++] = 0x80;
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
