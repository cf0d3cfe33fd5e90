// MD5 message digest (RFC 1321), enough for the best score's integrity check. Not for security:
// it only tells an edited or damaged score from one this game wrote.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class MD5 {
public:
    // Digests every byte of the text at once.
    explicit MD5(std::string_view text);

    [[nodiscard]] const std::array<std::uint8_t, 16>& digest() const { return digest_; }
    // 32 lower-case hexadecimal characters, two per digest byte in digest order.
    [[nodiscard]] std::string hexdigest() const;

private:
    std::array<std::uint8_t, 16> digest_{};
};
