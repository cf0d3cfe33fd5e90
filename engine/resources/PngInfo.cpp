// PNG header reading: signature, then the IHDR chunk that every PNG starts with.
#include "engine/resources/PngInfo.hpp"

#include <array>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {

// Reads a picture's size from the fixed 29 bytes that open a PNG. readPngSize fetches those bytes
// from a file and hands them to readPngSizeFromBytes, which makes all the format checks.
constexpr std::string_view pngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::size_t headerBytes = 8 + 4 + 4 + 13; // signature, length, type, IHDR data

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast stops a byte such as 0x89 from being sign-extended and filling the upper bits.
        // The bytes 00 00 01 00 give 256.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

} // namespace

std::optional<Size> readPngSizeFromBytes(std::string_view bytes) {
    // The length is tested first because bigEndian32 indexes without a bounds check; the last read
    // below ends at byte 23.
    if (bytes.size() < headerBytes || bytes.substr(0, 8) != pngSignature) {
        return std::nullopt;
    }
    if (bigEndian32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian32(bytes, 16);
    const std::uint32_t height = bigEndian32(bytes, 20);
    // PNG limits both dimensions to 2^31 - 1.
    constexpr std::uint32_t limit = 0x7fffffffu;
    if (width == 0 || height == 0 || width > limit || height > limit) {
        return std::nullopt;
    }
    return Size{static_cast<float>(width), static_cast<float>(height)};
}

std::optional<Size> readPngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::array<char, headerBytes> header{};
    in.read(header.data(), header.size());
    // A file shorter than the header gives no size.
    if (in.gcount() != static_cast<std::streamsize>(header.size())) {
        return std::nullopt;
    }
    return readPngSizeFromBytes(std::string_view(header.data(), header.size()));
}

} // namespace engine
