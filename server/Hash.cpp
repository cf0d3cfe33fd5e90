// OpenSSL's digest and random source.
#include "server/Hash.hpp"

#include <array>
#include <cstdio>
#include <stdexcept>

#include <openssl/rand.h>
#include <openssl/sha.h>

namespace board {

namespace {

std::string hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

} // namespace

std::string sha256Hex(std::string_view bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    return hex(digest.data(), digest.size());
}

std::string randomHex128() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // Without randomness no ticket may be handed out; the caller answers 503.
        throw std::runtime_error("no random bytes");
    }
    return hex(bytes.data(), bytes.size());
}

} // namespace board
