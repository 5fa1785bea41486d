// The rows of each block: never more than kBlockRowsPerThread a thread, no
// more blocks than that bound needs, and the last block as long as the
// others but for less than one row per block.
#include "importrun/detail/BlockRows.h"

#include <gtest/gtest.h>

using namespace brevantor::importrun;

TEST(BlockRows, EvenBlocksWithinTheBound) {
    constexpr std::size_t kPer = kBlockRowsPerThread;
    for (const unsigned threads : {0u, 1u, 2u, 3u, 7u, 15u, 16u})
        for (const std::size_t rows : {std::size_t(1), std::size_t(100), kPer - 1, kPer, kPer + 1, 15 * kPer + 1,
                                       std::size_t(154000), std::size_t(1000000)}) {
            const std::size_t most = kPer * std::max(threads, 1u);
            const std::size_t block = blockRowsFor(rows, threads);
            const std::size_t blocks = (rows + block - 1) / block;
            EXPECT_LE(block, most) << rows << " rows, " << threads << " threads";
            EXPECT_EQ(blocks, (rows + most - 1) / most) << rows << " rows, " << threads << " threads";
            EXPECT_LT(blocks * block - rows, blocks) << rows << " rows, " << threads << " threads";
        }
    EXPECT_EQ(blockRowsFor(0, 4), 1u);  // never zero, which would never end a loop over blocks
}
