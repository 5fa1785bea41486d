// Reading a prepared statement file a run of whole lines at a time, for the
// jobs that compute over a file without showing it (the command line's
// compute and import). Each run is decoded into one buffer that is used
// again for the next, split into a small table and handed on, so the file's
// text is never held whole and the memory it passes through stays warm.
// With more than one piece asked for (setPieces), a run is cut at line
// breaks into pieces that are decoded and split at once on the thread pool
// and joined into the run's table; the table is the same as the run read
// whole gives.
//
// Only the ordinary file goes this way: a delimited layout with its columns
// declared, no lines to skip and no chosen encoding, UTF-8 with or without
// the mark, no NUL, every quoted value
// closed. Such a file splits into the same rows run by run as whole: a run
// ends just after a line break that the scan of the run has seen outside
// quotes, where the scan of the whole file stands at the start of a row too
// (a run whose last line break lies inside quotes is read again up to a
// later one). Anything else makes the reader give up
// (Status::NeedsWholeFile): another layout or encoding, a NUL, a quote
// never closed, a read error. The caller then reads the file as a whole,
// which gives the outcome, its errors included.
#pragma once

#include "statement/DelimitedScanner.h"
#include "statement/StatementTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brevantor::statement {

class StatementBlockReader {
public:
    enum class Status { Block, End, NeedsWholeFile };

    // A reader of directory + fileName, or nullptr when the file must be read
    // as a whole (its layout or encoding, or it cannot be opened or is too
    // large). pieceBytes is how many bytes a run takes at least, when the
    // file has that many; small values are for tests.
    static std::unique_ptr<StatementBlockReader> open(const std::string& directory, const std::string& fileName,
                                                      std::size_t pieceBytes = std::size_t(1) << 20);
    ~StatementBlockReader();

    // Reads each run as up to `pieces` pieces of at least leastPieceBytes
    // each, decoded and split at once on the process's thread pool. One (the
    // default) reads a run whole on the calling thread.
    void setPieces(unsigned pieces, std::size_t leastPieceBytes = kLeastPieceBytes) {
        pieces_ = std::max(pieces, 1u);
        leastPieceBytes_ = std::max<std::size_t>(leastPieceBytes, 1);
    }
    // Small enough that a run of 256 KB a thread splits in all of its
    // pieces, large enough that a small file is read on one thread.
    static constexpr std::size_t kLeastPieceBytes = std::size_t(64) << 10;

    int columnCount() const { return static_cast<int>(names_.size()); }
    // The file's size and the bytes decoded so far, for progress reports.
    std::uint64_t fileBytes() const { return fileBytes_; }
    std::uint64_t bytesRead() const { return bytesRead_; }

    // The next run of rows (at least one) into block, whose buffer is used
    // again: the block read before is gone. End after the last row.
    Status next(StatementTable& block);

private:
    StatementBlockReader() = default;
    bool fill();  // reads until the buffer is full or the file ends; false on a read error
    void resizeBytes(std::size_t capacity);
    // The first `cut` bytes held are decoded and split: drops them.
    void consume(std::size_t cut);
    enum class PiecesOutcome { Read, NeedsWholeFile, Whole };
    // The first `cut` bytes held read in pieces into block (Read: some of
    // them, consumed), or Whole when the run is to be read whole instead.
    PiecesOutcome readPieces(std::size_t cut, StatementText& text, StatementTable& block);
    // A run of the header alone gives no block: its width goes with the
    // first block of rows, so that the rows are measured against it.
    void carryHeader(StatementTable& block);

    std::FILE* file_ = nullptr;
    std::vector<std::u16string> names_;
    DelimitedDialect dialect_;
    bool header_ = false;           // the first row to come is the header
    std::optional<long long> headerFields_;  // of a header read in a run without rows
    bool replace_ = false;          // the file has the UTF-8 mark: bad bytes become U+FFFD
    std::size_t pieceBytes_ = 0;
    unsigned pieces_ = 1;
    std::vector<CellExtents> pieceCells_;  // a piece's rows, their room kept from run to run
    std::size_t leastPieceBytes_ = kLeastPieceBytes;
    std::unique_ptr<char[]> bytes_;  // bytes read and not yet decoded, from the start
    std::size_t byteCapacity_ = 0;
    std::size_t held_ = 0;
    bool atEnd_ = false;            // the file has no bytes beyond those held
    std::uint64_t fileBytes_ = 0;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace brevantor::statement
