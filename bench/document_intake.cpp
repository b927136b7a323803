// Intake of one configuration document as the game does it: decrypt a global document with
// every attribute set, load the XML and walk it into the store, against the PBKDF2 key
// derivation alone for the same pass phrase (1000 iterations of HMAC-SHA1, 32 bytes), which
// every decryption pays. The goal is a whole intake within 1.2 x the derivation.
//
//   build/<dir>/bench/bench_document_intake --benchmark_min_time=2 --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/core/world.h"
#include "startup/cipher/pass_phrase.h"
#include "startup/cipher/string_cipher.h"
#include "startup/config/document_parser.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"
#include "tests/startup/config/sample_documents.h"

namespace {

void BM_Pbkdf2(benchmark::State& state) {
    const std::string pass = cipherPasswords();
    std::array<unsigned char, 32> salt{}, key{};
    for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<unsigned char>(i * 7);
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC_SHA1(pass.data(), static_cast<int>(pass.size()), salt.data(),
                               static_cast<int>(salt.size()), 1000, static_cast<int>(key.size()),
                               key.data());
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_Pbkdf2)->Unit(benchmark::kMicrosecond);

void BM_DocumentIntake(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("fw-bench-intake-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        fw::WorldConfig config;
        config.dataDir = dir.string();
        fw::World world(std::move(config));
        const std::string plain = fw::test::fullGlobal().xml();
        const std::string sealed = StringCipher::Encrypt(plain, cipherPasswords());
        state.counters["document_bytes"] = static_cast<double>(plain.size());
        for (auto _ : state) {
            KzvAdSdk::resetConfigurationStore();
            currentXmlType() = XML::Global;
            KzvAdSdk::QuorvaneAds::isadIDS_loadcounter = 2;
            auto text = StringCipher::Decrypt(sealed, cipherPasswords());
            if (!text || !KzvAdSdk::walkConfigurationDocument(*text).complete) {
                state.SkipWithError("the sample document did not walk to its end");
                break;
            }
        }
    }
    KzvAdSdk::resetConfigurationStore();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DocumentIntake)->Unit(benchmark::kMicrosecond);

// The walk alone, to show where the time goes.
void BM_WalkOnly(benchmark::State& state) {
    const std::string plain = fw::test::fullGlobal().xml();
    for (auto _ : state) {
        KzvAdSdk::resetConfigurationStore();
        currentXmlType() = XML::Global;
        KzvAdSdk::QuorvaneAds::isadIDS_loadcounter = 2;
        benchmark::DoNotOptimize(KzvAdSdk::walkConfigurationDocument(plain).complete);
    }
    KzvAdSdk::resetConfigurationStore();
}
BENCHMARK(BM_WalkOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
