#pragma once
// The byte masks of a whole chunk of a file, worked out once in blocks of 64 bytes, and its line
// ends with them. Lines average a few dozen bytes: classifying each line's own block would look at
// most bytes twice and search each line's end apart. The page builder cuts the chunk into lines
// through these masks and hands the scan a line's masks as a shifted pair of the chunk's blocks.

#include "highlight/ByteMasks.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quelltruhe {

class ChunkMasks {
  public:
    enum class Classifier { Portable, Avx2 };

    // The classifier the processor is best at.
    static Classifier best() {
#if defined(__x86_64__)
        if (processorHasAvx2())
            return Classifier::Avx2;
#endif
        return Classifier::Portable;
    }

    // `chunk` is followed by linePadding readable bytes and stays where it is while it is asked.
    void classify(std::string_view chunk, Classifier classifier = best()) {
        m_chunk = chunk;
        const std::size_t blocks = (chunk.size() + maskBlock - 1) / maskBlock;
        // One block more, all clear, so that the masks of the last block's bytes can always take
        // the block after.
        // Only the block past the end needs clearing; the others are written over.
        m_blocks.resize(blocks + 1);
        m_blocks[blocks] = ByteMasks{};
        m_lineEnds.resize(blocks);
#if defined(__x86_64__)
        if (classifier == Classifier::Avx2)
            classifyAvx2(blocks);
        else
#endif
            classifyPortable(blocks);
        if (blocks != 0)
            clearPastTheEnd(blocks - 1, bitsBelow(chunk.size() - (blocks - 1) * maskBlock));
    }

    // Whether `line` lies inside the chunk, so that its masks can be asked for.
    bool holds(std::string_view line) const {
        const std::less_equal<const char*> notAfter;
        return notAfter(m_chunk.data(), line.data()) &&
               notAfter(line.data() + line.size(), m_chunk.data() + m_chunk.size());
    }

    // The first line end (LF, CR or a zero byte) at or after `from`, which is inside the chunk;
    // the chunk's size if none.
    std::size_t lineEndFrom(std::size_t from) const {
        std::size_t block = from / maskBlock;
        std::uint64_t ends = m_lineEnds[block] & ~bitsBelow(from % maskBlock);
        while (ends == 0) {
            if (++block == m_lineEnds.size())
                return m_chunk.size();
            ends = m_lineEnds[block];
        }
        return block * maskBlock + static_cast<std::size_t>(std::countr_zero(ends));
    }

    // What byteMasks gives for `length` (at most maskBlock) bytes at `at`, which is inside the
    // chunk.
    ByteMasks of(const char* at, std::size_t length) const {
        const auto offset = static_cast<std::size_t>(at - m_chunk.data());
        const ByteMasks& first = m_blocks[offset / maskBlock];
        const ByteMasks& second = m_blocks[offset / maskBlock + 1];
        const auto shift = static_cast<unsigned>(offset % maskBlock);
        const std::uint64_t keep = bitsBelow(length);
        // Shifted left in two steps, as a shift by 64 is undefined.
        const auto join = [shift, keep](std::uint64_t low, std::uint64_t high) {
            return ((low >> shift) | ((high << 1) << (maskBlock - 1 - shift))) & keep;
        };
        return {join(first.special, second.special), join(first.escape, second.escape),
                join(first.opener, second.opener), join(first.tab, second.tab)};
    }

  private:
    void classifyPortable(std::size_t blocks) {
        for (std::size_t i = 0; i < blocks; ++i) {
            const char* block = m_chunk.data() + i * maskBlock;
            m_blocks[i] = byteMasks(block, maskBlock);
            m_lineEnds[i] = lineEndBits(block);
        }
    }

#if defined(__x86_64__)
    [[gnu::target("avx2")]] void classifyAvx2(std::size_t blocks) {
        for (std::size_t i = 0; i < blocks; ++i) {
            const char* block = m_chunk.data() + i * maskBlock;
            m_blocks[i] = byteMasksAvx2(block, maskBlock);
            m_lineEnds[i] = lineEndBitsAvx2(block);
        }
    }
#endif

    // The padding after the chunk is no part of it.
    void clearPastTheEnd(std::size_t last, std::uint64_t keep) {
        ByteMasks& masks = m_blocks[last];
        masks = {masks.special & keep, masks.escape & keep, masks.opener & keep, masks.tab & keep};
        m_lineEnds[last] &= keep;
    }

    std::string_view m_chunk;
    std::vector<ByteMasks> m_blocks;
    std::vector<std::uint64_t> m_lineEnds;
};

} // namespace quelltruhe
