// How many rows each block of a computation takes: at most
// kBlockRowsPerThread for each thread, and the blocks of the rows at hand as
// even as that allows, so that the last block is not a sliver that only a
// few of the threads share.
#pragma once

#include "importrun/detail/ResultComputation.h"

#include <algorithm>
#include <cstddef>

namespace brevantor::importrun {

inline std::size_t blockRowsFor(std::size_t rows, unsigned threads) {
    const std::size_t most = kBlockRowsPerThread * std::max(threads, 1u);
    const std::size_t blocks = std::max<std::size_t>((rows + most - 1) / most, 1);
    return std::max<std::size_t>((rows + blocks - 1) / blocks, 1);
}

}  // namespace brevantor::importrun
