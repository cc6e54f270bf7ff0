// Launch cost: from the start of an app run (consent recorded, so the consent scene hands over at
// once) to the end of the splash scene's first frame, with the
// local configuration document read, decrypted and parsed (desktop platform: the file is read at
// once), beside one PBKDF2-HMAC-SHA1 derivation of 1,000 iterations by OpenSSL, the floor that a
// decryption would pay with a stock library. Our own derivation (the one the launch runs) is measured
// beside it, with the engine this processor picks and with the portable SHA-1, and so is the launch.
// Targets: the launch at most 2 of our own derivations; on the portable path at most 1.5 of OpenSSL's.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <stdexcept>

#include "app/AppRun.h"
#include "app/TargetShooter.h"
#include "platform/android/Platform.h"
#include "platform/crypto/CpuFeatures.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/settings/Settings.h"
#include "sdk/AGameUtils.h"
#include "startup/Merrowlocal.h"

namespace {

constexpr int kIterations = 1000;

std::array<std::uint8_t, 32> benchSalt() {
    std::array<std::uint8_t, 32> salt{};
    for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return salt;
}

void BM_OpenSsl_Pbkdf2Derivation(benchmark::State& state) {
    const auto salt = benchSalt();
    const std::string_view pass = AGameUtils::Cipher_Passwords;
    std::array<std::uint8_t, 32> key{};
    for (auto _ : state) {
        if (PKCS5_PBKDF2_HMAC_SHA1(pass.data(), static_cast<int>(pass.size()), salt.data(), static_cast<int>(salt.size()),
                                   kIterations, static_cast<int>(key.size()), key.data()) != 1) {
            state.SkipWithError("PKCS5_PBKDF2_HMAC_SHA1 failed");
            break;
        }
        benchmark::DoNotOptimize(key.data());
    }
}
BENCHMARK(BM_OpenSsl_Pbkdf2Derivation);

void runQelDerivation(benchmark::State& state, qel::Sha1::Engine engine) {
    const auto salt = benchSalt();
    for (auto _ : state) {
        auto key = qel::Pbkdf2::hmacSha1(AGameUtils::Cipher_Passwords, salt, kIterations, 32, engine);
        benchmark::DoNotOptimize(key.data());
    }
}

void BM_Qel_Pbkdf2Derivation(benchmark::State& state) { runQelDerivation(state, qel::Sha1::best()); }
BENCHMARK(BM_Qel_Pbkdf2Derivation);

void BM_Qel_Portable_Pbkdf2Derivation(benchmark::State& state) {
    runQelDerivation(state, qel::Sha1::Engine::Portable);
}
BENCHMARK(BM_Qel_Portable_Pbkdf2Derivation);

// `features`: a limit as QEL_CPU_FEATURES takes it ("none": the portable SHA-1 and Rijndael), or null for
// the environment's.
void BM_LaunchToFirstSplashFrame(benchmark::State& state, const char* features) {
    qel::CpuFeatures::limitTo(features ? std::optional<std::string_view>(features) : std::nullopt);
    state.SetLabel(qel::CpuFeatures::inUse());
    app::useTargetShooter();
    qel::Timeline::global().setRetain(false);
    qel::Platform::setKind(qel::PlatformKind::Desktop);
    qel::Settings::setStore(nullptr);
    qel::Engine& engine = qel::Engine::instance();
    // Caches and the analytics log go to a folder of the benchmark's own, not the working directory.
    const std::filesystem::path privateRoot = std::filesystem::temp_directory_path() / "qel-bench-launch";
    std::filesystem::create_directories(privateRoot);
    for (auto _ : state) {
        app::AppRun::start(1, [&engine, &privateRoot] {
            qel::Files::setAssetRoot(QEL_ASSET_DIR);
            qel::Files::setPrivateRoot(privateRoot.string());
            qel::Http::setTransport(std::make_unique<qel::SimulatedTransport>([&engine] { return engine.realTime(); }));
            // Consent recorded, as on every launch after the first: the consent scene hands over at once.
            qel::Settings::SetInt("ConsentAd", 1);
        });
        engine.frame(1.0 / 60);  // the consent scene, which asks for the splash at the frame's end
        engine.frame(1.0 / 60);  // the splash's first frame
        if (Merrowlocal::xmltype != QelAdSdk::XML::AGlobal) {
            state.SkipWithError("the local document was not parsed in the first frame");
            break;
        }
        // A launch starts in a fresh process: ending this run is not part of the next one.
        state.PauseTiming();
        engine.newRun();
        state.ResumeTiming();
    }
    engine.newRun();
    qel::Platform::setKind(qel::PlatformKind::Android);
    std::error_code ignored;
    std::filesystem::remove_all(privateRoot, ignored);
    qel::CpuFeatures::limitTo(std::nullopt);
}
BENCHMARK_CAPTURE(BM_LaunchToFirstSplashFrame, , nullptr);
BENCHMARK_CAPTURE(BM_LaunchToFirstSplashFrame, Portable, "none");

}  // namespace

BENCHMARK_MAIN();
