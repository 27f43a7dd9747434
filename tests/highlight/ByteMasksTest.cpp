/*
 * Holds the fast byte classifiers against the table-driven one, which is the reference for all
 * five masks. Both tests build a 64-byte block followed by padding and pass it to one helper,
 * which takes the table's masks once and compares them with each form the processor can run.
 */
#include "highlight/ByteMasks.h"

#include "highlight/LinePadding.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace quelltruhe {
namespace {

void expectSame(const ByteMasks& fast, const ByteMasks& byTable, const std::string& what) {
    EXPECT_EQ(fast.special, byTable.special) << what;
    EXPECT_EQ(fast.escape, byTable.escape) << what;
    EXPECT_EQ(fast.opener, byTable.opener) << what;
    EXPECT_EQ(fast.tab, byTable.tab) << what;
    EXPECT_EQ(fast.lineEnd, byTable.lineEnd) << what;
}

// Every fast form the processor has; a machine without AVX2 tests the portable one.
void expectSameMasks(const std::string& padded, std::size_t length, const std::string& what) {
    const ByteMasks byTable = byteMasksByTable(padded.data(), length);
    expectSame(byteMasks(padded.data(), length), byTable, what);
#if defined(__x86_64__)
    // Without this check the call could execute instructions the processor lacks and end the whole
    // test program.
    if (processorHasAvx2())
        expectSame(byteMasksAvx2(padded.data(), length), byTable, what + " (AVX2)");
    if (processorHasAvx512())
        expectSame(byteMasksAvx512(padded.data(), length), byTable, what + " (AVX-512)");
#endif
}

TEST(ByteMasks, EveryByteValueAtEveryPosition) {
    for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at < 64; ++at) {
            // The other bytes stay 'a', so a failure points to one value at one position; 256
            // values at 64 positions make 16384 blocks.
            std::string block(64 + linePadding, 'a');
            block[at] = static_cast<char>(value);
            expectSameMasks(block, 64,
                            "byte " + std::to_string(value) + " at " + std::to_string(at));
        }
    }
}

// Bytes past the block's length never count, whatever they are.
TEST(ByteMasks, RandomBlocksOfEveryLength) {
    std::mt19937 random(64);
    for (int round = 0; round < 2000; ++round) {
        std::string block(64 + linePadding, '\0');
        for (char& c : block)
            c = static_cast<char>(random() % 256);
        // The remainder runs from 0 to 64, so both the empty and the full block can occur.
        const std::size_t length = random() % 65;
        expectSameMasks(block, length, "length " + std::to_string(length));
    }
}

} // namespace
} // namespace quelltruhe
