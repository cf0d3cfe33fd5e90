// The in-place lrand48 draws against the C library: the same numbers, and the library's stream
// (lrand48 and drand48 alike) goes on after them exactly as if the library had drawn them.
#include "puzzle/Lrand48Draws.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// What the library alone gives: `runs` runs of `length` lrand48 draws, each followed by one
// drand48, from srand48(seed).
struct Reference {
    std::vector<long> draws;
    std::vector<double> between;
};
Reference libraryAlone(long seed, int runs, int length) {
    Reference out;
    srand48(seed);
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < length; ++i) {
            out.draws.push_back(lrand48());
        }
        out.between.push_back(drand48());
    }
    return out;
}

TEST(Lrand48Draws, DrawsWhatTheLibraryDrawsAndHandsTheStreamBack) {
    // Seeds across the 32 bits srand48 keeps (-1 sets all of them, where long has 32 bits too),
    // and runs from none to long ones.
    const long seeds[] = {0, 1, 7, 12345, 1718000000, 2147483647, -1};
    constexpr int kRuns = 6;
    constexpr int kLength = 5000;
    for (const long seed : seeds) {
        SCOPED_TRACE(seed);
        const Reference expected = libraryAlone(seed, kRuns, kLength);
        srand48(seed);
        std::size_t at = 0;
        for (int run = 0; run < kRuns; ++run) {
            // Every other run by the library itself, so both hand over to each other.
            if (run % 2 == 0) {
                puzzle::Lrand48Draws draws;
                for (int i = 0; i < kLength; ++i, ++at) {
                    ASSERT_EQ(draws.next(), expected.draws[at]) << "draw " << at;
                }
            } else {
                for (int i = 0; i < kLength; ++i, ++at) {
                    ASSERT_EQ(lrand48(), expected.draws[at]) << "draw " << at;
                }
            }
            EXPECT_EQ(drand48(), expected.between[static_cast<std::size_t>(run)]) << run;
        }
    }
}

TEST(Lrand48Draws, ABlockIsTheDrawsOneByOne) {
    // Blocks of every length an attempt might ask for, some worked out only in part: the values
    // given are those of next(), and the stream always moves on by the whole block.
    const std::size_t wanted[] = {0, 1, 3, 17, 21, 22, 40};
    srand48(4711);
    const Reference expected = libraryAlone(4711, 1, 22 * 7 + 5);
    srand48(4711);
    puzzle::Lrand48Draws draws;
    std::size_t at = 0;
    for (const std::size_t n : wanted) {
        SCOPED_TRACE(n);
        std::array<std::uint32_t, 22> block{};
        block.fill(7);
        draws.nextBlock(block, n);
        for (std::size_t k = 0; k < block.size(); ++k) {
            EXPECT_EQ(block[k], k < n ? static_cast<std::uint32_t>(expected.draws[at + k]) : 7u)
                << k;
        }
        at += block.size();
    }
    for (int i = 0; i < 5; ++i, ++at) {
        EXPECT_EQ(draws.next(), expected.draws[at]);
    }
}

TEST(Lrand48Draws, AStreamThatDrawsNothingLeavesTheStateAlone) {
    srand48(99);
    const long first = lrand48();
    const long second = lrand48();
    srand48(99);
    (void)lrand48();
    { const puzzle::Lrand48Draws unused; }
    EXPECT_EQ(lrand48(), second);
    EXPECT_NE(first, second);
}

} // namespace
