#include "highlight/ChunkMasks.h"

#include "highlight/LinePadding.h"
#include "highlight/LineSplitting.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace quelltruhe {
namespace {

std::vector<ChunkMasks::Classifier> classifiers() {
    std::vector<ChunkMasks::Classifier> all = {ChunkMasks::Classifier::Portable};
    if (ChunkMasks::best() == ChunkMasks::Classifier::Avx2)
        all.push_back(ChunkMasks::Classifier::Avx2);
    return all;
}

// Bytes the masks and the line ends tell apart, and padding that is not zero, so that a mask
// taken from past the chunk shows.
std::string randomPaddedChunk(std::mt19937& random, std::size_t size) {
    static const std::string bytes = std::string("ab\t&<>;\"#\r\n \x80\xFF|$'", 17) + '\0';
    std::string chunk(size + linePadding, '\0');
    for (char& c : chunk)
        c = bytes[random() % bytes.size()];
    return chunk;
}

// A line's masks at any offset, taken from the chunk's blocks, are the masks of its own block;
// the line ends are findLineEnd's. Sizes around the block's and one chunk of a few blocks.
TEST(ChunkMasks, AgreeWithTheMasksOfEachBlockAndWithTheLineEnds) {
    std::mt19937 random(17);
    for (const std::size_t size : {1u, 2u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u}) {
        const std::string padded = randomPaddedChunk(random, size);
        const std::string_view chunk = std::string_view(padded).substr(0, size);
        for (const ChunkMasks::Classifier classifier : classifiers()) {
            ChunkMasks masks;
            masks.classify(chunk, classifier);
            for (std::size_t at = 0; at < size; ++at) {
                const std::string what =
                    "size " + std::to_string(size) + " at " + std::to_string(at) +
                    (classifier == ChunkMasks::Classifier::Avx2 ? " (AVX2)" : "");
                ASSERT_EQ(masks.lineEndFrom(at), findLineEnd(chunk, at)) << what;
                for (const std::size_t length : {std::size_t{1}, size - at, std::size_t{64}}) {
                    const std::size_t inChunk = std::min({length, size - at, maskBlock});
                    const ByteMasks fromChunk = masks.of(chunk.data() + at, inChunk);
                    const ByteMasks own = byteMasksByTable(chunk.data() + at, inChunk);
                    ASSERT_EQ(fromChunk.special, own.special) << what;
                    ASSERT_EQ(fromChunk.escape, own.escape) << what;
                    ASSERT_EQ(fromChunk.opener, own.opener) << what;
                    ASSERT_EQ(fromChunk.tab, own.tab) << what;
                }
            }
        }
    }
}

TEST(ChunkMasks, HoldsOnlyViewsInsideTheChunk) {
    const std::string padded(10 + linePadding, 'a');
    const std::string_view chunk = std::string_view(padded).substr(0, 10);
    ChunkMasks masks;
    masks.classify(chunk);
    EXPECT_TRUE(masks.holds(chunk));
    EXPECT_TRUE(masks.holds(chunk.substr(9, 1)));
    EXPECT_TRUE(masks.holds(chunk.substr(4, 0)));
    EXPECT_FALSE(masks.holds(std::string_view(padded).substr(9, 2)));
    const std::string elsewhere(chunk);
    EXPECT_FALSE(masks.holds(elsewhere));
}

} // namespace
} // namespace quelltruhe
