/*
 * Wraps one libmcrypt cipher handle for either encryption or decryption. The constructor opens the
 * module and loads key and IV, run then transforms buffers in place, and the destructor releases
 * the handle. The chaining state lives in the handle, so successive calls to run act as one
 * message and a new message needs a new object.
 */
#pragma once
// libmcrypt's "rijndael-256" in CBC mode: the independent implementation the cipher is checked
// against. Whole blocks only; padding is the caller's.

#include <mcrypt.h>

#include <cstdint>
#include <span>
#include <stdexcept>

namespace fw::test {

class McryptRijndael256 {
  public:
    McryptRijndael256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                      bool decrypt)
        : decrypt_(decrypt) {
        char algorithm[] = "rijndael-256";
        char mode[] = "cbc";
        td_ = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
        if (td_ == MCRYPT_FAILED) throw std::runtime_error("mcrypt: no rijndael-256");
        // The 256 in the algorithm's name is the block size, so block and IV are 32 bytes, not the
        // 16 of AES.
        if (mcrypt_enc_get_block_size(td_) != 32 || iv.size() != 32 || key.size() != 32)
            throw std::runtime_error("mcrypt: unexpected block or key size");
        if (mcrypt_generic_init(td_, const_cast<std::uint8_t*>(key.data()),
                                static_cast<int>(key.size()),
                                const_cast<std::uint8_t*>(iv.data())) < 0)
            throw std::runtime_error("mcrypt: init failed");
    }
    ~McryptRijndael256() {
        mcrypt_generic_deinit(td_);
        mcrypt_module_close(td_);
    }
    // The handle has one owner; a copy would close it twice.
    McryptRijndael256(const McryptRijndael256&) = delete;
    McryptRijndael256& operator=(const McryptRijndael256&) = delete;

    // Continues the CBC chain over `data` in place.
    void run(std::span<std::uint8_t> data) {
        if (data.empty()) return;
        int n = static_cast<int>(data.size());
        int rc =
            decrypt_ ? mdecrypt_generic(td_, data.data(), n) : mcrypt_generic(td_, data.data(), n);
        if (rc != 0) throw std::runtime_error("mcrypt: cipher call failed");
    }

  private:
    MCRYPT td_;
    bool decrypt_;
};

}  // namespace fw::test
