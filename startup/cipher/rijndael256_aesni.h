#pragma once
// The AES-NI path of Rijndael256, compiled for that instruction set alone so the rest of the
// build needs no -maes. Round keys are the Rijndael256 word arrays (15 rounds of 8 words).

#include <cstddef>
#include <cstdint>

namespace fw::rijndael {

// True when the CPU has AES-NI and SSSE3 and this build contains the path.
bool aesNiSupported();

void aesniEncryptBlock(const std::uint32_t* enc, const std::uint8_t* in, std::uint8_t* out);
void aesniDecryptBlock(const std::uint32_t* dec, const std::uint8_t* in, std::uint8_t* out);
void aesniCbcEncrypt(const std::uint32_t* enc, const std::uint8_t* iv, std::uint8_t* data,
                     std::size_t blocks);
void aesniCbcDecrypt(const std::uint32_t* dec, const std::uint8_t* iv, std::uint8_t* data,
                     std::size_t blocks);

}  // namespace fw::rijndael
