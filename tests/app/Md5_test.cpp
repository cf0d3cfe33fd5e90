// MD5 against the RFC 1321 test suite, and against md5sum on random bytes of every length around
// the padding edges (55, 56 and 64 bytes, and the same one block further on).
#include "app/Md5.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "tests/engine/ResourceFixtures.hpp"

namespace {

// Checks MD5 in two independent ways: against fixed pairs of text and digest, and against the
// md5sum program run on the same bytes in a temporary file. The second way covers the lengths
// where the padding spills into one more block. The random generator has a fixed seed, so a
// failure comes back with the same bytes.
TEST(Md5, MatchesTheRfcTestSuite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},

    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(MD5(text).hexdigest(), digest) << '"' << text << '"';
    }
    // 80 bytes, the one fixed text that is longer than a 64-byte block.
    std::string eightTimes;
    for (int i = 0; i < 8; ++i) {
        eightTimes += "1234567890";
    }
    EXPECT_EQ(MD5(eightTimes).hexdigest(), "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(Md5, DigestBytesComeInDigestOrder) {
    const MD5 md5("abc");
    const auto& bytes = md5.digest();
    // The first and last pairs of the hex digest 9001...7f72.
    EXPECT_EQ(bytes[0], 0x90);
    EXPECT_EQ(bytes[15], 0x72);
}

// md5sum's answer for a file, the first 32 characters of its output.
std::string md5sumOf(const std::filesystem::path& file) {
    const std::string command = std::string(KRODWELL_MD5SUM) + " '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "popen failed";
    }
    // 32 hex digits and a terminating zero. If the command prints less, the shorter string fails
    // the comparison, as does the text returned when popen fails.
    char buffer[33] = {};
    const std::size_t n = std::fread(buffer, 1, 32, pipe);
    ::pclose(pipe);
    return std::string(buffer, n);
}

TEST(Md5, AgreesWithMd5sumAroundThePaddingEdges) {
    engine::testing::TempFolder folder;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> byte(0, 255);
    // Padding needs 1 marker byte and 8 length bytes: 55 + 9 fills a block of 64 exactly, while 56
    // needs another block. 119 and 120 are the same pair 64 bytes later.
    for (const std::size_t edge : {55u, 56u, 64u, 119u, 120u, 128u}) {
        for (std::size_t length = edge - 2; length <= edge + 2; ++length) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) {
                text += static_cast<char>(byte(random));
            }
            const auto file = folder.write("input.bin", text);
            EXPECT_EQ(MD5(text).hexdigest(), md5sumOf(file)) << length << " bytes";
        }
    }
}

} // namespace
