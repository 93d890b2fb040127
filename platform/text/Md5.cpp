/*
 * Hashes the bytes with OpenSSL's EVP interface and writes the digest as text, high half of each
 * byte first, so 0x3c becomes "3C".
 */
#include "platform/text/Md5.h"

#include <openssl/evp.h>

#include <cassert>
#include <memory>

namespace Quillmere::Platform {

std::string Md5UpperHex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Frees the context on every return path; a failed allocation leaves it null, which the next
    // check catches.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    const bool ok = context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) == 1 &&
                    EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) == 1 &&
                    EVP_DigestFinal_ex(context.get(), digest, &size) == 1;
    assert(ok && size == 16); // the default provider always offers MD5
    // With NDEBUG the assert is gone, and a failure returns an empty string.
    if (!ok)
        return {};
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    text.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0xf];
    }
    return text;
}

} // namespace Quillmere::Platform
