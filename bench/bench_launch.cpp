// Launch cost: from the start of an app run to the end of the splash scene's first frame, with the
// local configuration document read, decrypted and parsed (desktop platform: the file is read at
// once), beside one PBKDF2-HMAC-SHA1 derivation of 1,000 iterations, the floor that every decryption
// pays. Target: the launch costs at most 1.5 times the derivation.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/AppRun.h"
#include "platform/android/Platform.h"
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

void BM_Pbkdf2Derivation(benchmark::State& state) {
    std::array<std::uint8_t, 32> salt{};
    for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (auto _ : state) {
        auto key = qel::Pbkdf2::hmacSha1(AGameUtils::Cipher_Passwords, salt, 1000, 32);
        benchmark::DoNotOptimize(key.data());
    }
}
BENCHMARK(BM_Pbkdf2Derivation);

void BM_LaunchToFirstSplashFrame(benchmark::State& state) {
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
        });
        engine.frame(1.0 / 60);
        if (Merrowlocal::xmltype != QelAdSdk::XML::AGlobal) {
            state.SkipWithError("the local document was not parsed in the first frame");
            break;
        }
    }
    engine.newRun();
    qel::Platform::setKind(qel::PlatformKind::Android);
    std::error_code ignored;
    std::filesystem::remove_all(privateRoot, ignored);
}
BENCHMARK(BM_LaunchToFirstSplashFrame);

}  // namespace

BENCHMARK_MAIN();
