// CBC throughput of our Rijndael-256 beside libmcrypt's "rijndael-256" on the same 64 KiB buffer in
// the same run, both directions. The figures that matter are the ratios of the bytes/second rates
// (targets: ours at least twice libmcrypt's with the AES instructions, 2.2 times on the portable
// tables). Ours runs with the engine this processor picks (Qel_...) and with the portable tables
// (Qel_Portable_...); QEL_CPU_FEATURES=none makes both rows portable.
#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/crypto/Cbc256.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

struct Fixture {
    std::array<std::uint8_t, 32> key{}, iv{};
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kBufferSize);
    Fixture() {
        for (std::size_t i = 0; i < 32; ++i) {
            key[i] = static_cast<std::uint8_t>(i * 7 + 1);
            iv[i] = static_cast<std::uint8_t>(0xa0 + i);
        }
        for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i * 31);
    }
};

using CbcStep = bool (*)(const qel::Rijndael256&, qel::Cbc256::Iv, std::span<const std::uint8_t>, std::span<std::uint8_t>);

void runQel(benchmark::State& state, qel::Rijndael256::Engine engine, CbcStep step) {
    if (!qel::Rijndael256::available(engine)) {
        state.SkipWithError("engine not available on this processor");
        return;
    }
    Fixture f;
    const qel::Rijndael256 cipher(f.key, engine);
    for (auto _ : state) {
        step(cipher, f.iv, f.buffer, f.buffer);
        benchmark::DoNotOptimize(f.buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBufferSize));
}

void BM_Qel_Rijndael256_Cbc_Encrypt(benchmark::State& state) {
    runQel(state, qel::Rijndael256::best(), qel::Cbc256::encrypt);
}
BENCHMARK(BM_Qel_Rijndael256_Cbc_Encrypt);

void BM_Qel_Rijndael256_Cbc_Decrypt(benchmark::State& state) {
    runQel(state, qel::Rijndael256::best(), qel::Cbc256::decrypt);
}
BENCHMARK(BM_Qel_Rijndael256_Cbc_Decrypt);

void BM_Qel_Portable_Rijndael256_Cbc_Encrypt(benchmark::State& state) {
    runQel(state, qel::Rijndael256::Engine::Portable, qel::Cbc256::encrypt);
}
BENCHMARK(BM_Qel_Portable_Rijndael256_Cbc_Encrypt);

void BM_Qel_Portable_Rijndael256_Cbc_Decrypt(benchmark::State& state) {
    runQel(state, qel::Rijndael256::Engine::Portable, qel::Cbc256::decrypt);
}
BENCHMARK(BM_Qel_Portable_Rijndael256_Cbc_Decrypt);

// Runs libmcrypt's "rijndael-256" in CBC mode over the fixture's buffer, one call per iteration. The
// chain carries on from one iteration to the next; the work per block is the same as a restart.
template <class Step>
void runMcrypt(benchmark::State& state, Step step) {
    Fixture f;
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
    if (td == MCRYPT_FAILED) {
        state.SkipWithError("mcrypt_module_open failed");
        return;
    }
    if (mcrypt_generic_init(td, f.key.data(), static_cast<int>(f.key.size()), f.iv.data()) < 0) {
        mcrypt_module_close(td);
        state.SkipWithError("mcrypt_generic_init failed");
        return;
    }
    for (auto _ : state) {
        step(td, f.buffer.data(), static_cast<int>(f.buffer.size()));
        benchmark::DoNotOptimize(f.buffer.data());
        benchmark::ClobberMemory();
    }
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBufferSize));
}

void BM_Mcrypt_Rijndael256_Cbc_Encrypt(benchmark::State& state) { runMcrypt(state, mcrypt_generic); }
BENCHMARK(BM_Mcrypt_Rijndael256_Cbc_Encrypt);

void BM_Mcrypt_Rijndael256_Cbc_Decrypt(benchmark::State& state) { runMcrypt(state, mdecrypt_generic); }
BENCHMARK(BM_Mcrypt_Rijndael256_Cbc_Decrypt);

}  // namespace

BENCHMARK_MAIN();
