// The cipher's share of reading one configuration document: Rijndael-256 CBC decryption of a
// 1 MiB buffer on each of our paths beside libmcrypt's rijndael-256 on the same buffer, the
// PBKDF2 key derivation every document pays once, and StringCipher::Decrypt of a document of
// typical size end to end.

#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "startup/cipher/cipher_layout.h"
#include "startup/cipher/rijndael256.h"
#include "startup/cipher/string_cipher.h"

namespace {

// 1 << 20 is 1,048,576 bytes, exactly 32,768 blocks of 32 bytes; CBC without padding needs a whole
// number of blocks, so keep any new size a multiple of 32.
constexpr std::size_t kBufferSize = 1 << 20;

// A fixed seed gives the same bytes on every run. Both decryption benchmarks use seeds 1, 2 and 3
// for key, IV and data, which is what makes their figures comparable.
std::vector<std::uint8_t> randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(gen());
    return out;
}

void ours(benchmark::State& state, fw::Rijndael256::Path path) {
    // Checked before the cipher is built, so the AES-NI path is never run on a CPU without it; the
    // benchmark then reports as skipped.
    if (path == fw::Rijndael256::Path::AesNi && !fw::Rijndael256::aesNiAvailable()) {
        state.SkipWithError("this CPU has no AES-NI");
        return;
    }
    auto key = randomBytes(32, 1), iv = randomBytes(32, 2), data = randomBytes(kBufferSize, 3);
    fw::Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32), path);
    for (auto _ : state) {
        // The buffer is decrypted in place, so each iteration after the first works on the
        // previous one's output. The IV is passed afresh each time.
        cipher.cbcDecrypt(std::span<const std::uint8_t, 32>(iv.data(), 32), data);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
}

void BM_Rijndael256CbcDecrypt_Portable(benchmark::State& state) {
    ours(state, fw::Rijndael256::Path::Portable);
}
BENCHMARK(BM_Rijndael256CbcDecrypt_Portable)->Unit(benchmark::kMicrosecond);

void BM_Rijndael256CbcDecrypt_AesNi(benchmark::State& state) {
    ours(state, fw::Rijndael256::Path::AesNi);
}
BENCHMARK(BM_Rijndael256CbcDecrypt_AesNi)->Unit(benchmark::kMicrosecond);

void BM_McryptRijndael256CbcDecrypt(benchmark::State& state) {
    auto key = randomBytes(32, 1), iv = randomBytes(32, 2), data = randomBytes(kBufferSize, 3);
    // Writable arrays, because mcrypt_module_open takes char* and not const char*.
    char algorithm[] = "rijndael-256", mode[] = "cbc";
    MCRYPT td = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
    // The || stops at a failed open, so init never receives MCRYPT_FAILED as its handle.
    if (td == MCRYPT_FAILED || mcrypt_generic_init(td, key.data(), 32, iv.data()) < 0) {
        state.SkipWithError("libmcrypt has no rijndael-256");
        return;
    }
    for (auto _ : state) {
        // Also in place, but libmcrypt keeps the chaining block in td, so the IV set by init
        // applies to the first call only.
        mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
}
BENCHMARK(BM_McryptRijndael256CbcDecrypt)->Unit(benchmark::kMicrosecond);

void BM_Pbkdf2OneDocument(benchmark::State& state) {
    auto salt = randomBytes(fw::cipher::kSaltSize, 4);
    std::span<const std::uint8_t, fw::cipher::kSaltSize> saltSpan(salt.data(), salt.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::cipher::deriveKey("Bench0Pass9Word1", saltSpan));
}
BENCHMARK(BM_Pbkdf2OneDocument)->Unit(benchmark::kMicrosecond);

// Argument: plain-text size in bytes; a shipped document is a few kilobytes.
void BM_StringCipherDecrypt(benchmark::State& state) {
    std::string plain(static_cast<std::size_t>(state.range(0)), 'a');
    // Sealed once outside the timed loop, so only Decrypt is measured.
    std::string sealed = StringCipher::Encrypt(plain, "Bench0Pass9Word1");
    for (auto _ : state)
        benchmark::DoNotOptimize(StringCipher::Decrypt(sealed, "Bench0Pass9Word1"));
    // Throughput counts plain-text bytes, not the length of the sealed string.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// Sizes are 8,192 and 1,048,576 bytes; the one key derivation per document weighs more on the
// smaller.
BENCHMARK(BM_StringCipherDecrypt)->Arg(8 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
