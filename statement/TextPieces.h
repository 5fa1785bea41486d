// A UTF-8 statement text cut into pieces that are read, decoded and split at
// once on the process's thread pool. A piece ends just after a line break
// (one byte in UTF-8 and never part of a longer sequence, so no character is
// cut). Each piece's bytes pass through a window of its thread's own, small
// enough to stay in the core's cache, so the file's bytes are never held
// whole; where the text is kept, a piece is decoded where its bytes lie in
// the one UTF-16 buffer: a unit takes no more room than a byte, so no piece
// reaches the next, and every offset counts from the buffer's start as in a
// text decoded whole. The text may have gaps between the pieces; the cells
// of a table are extents, so the gaps are never read.
//
// A piece is split as if it began outside quotes, which is true of the
// first and of each one after a piece whose scan ended outside quotes: the
// caller trusts the pieces only when every scan did.
#pragma once

#include "core/ThreadPool.h"
#include "statement/StatementText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace brevantor::statement {

/// How a text is cut: into `pieces` pieces at most, each of at least
/// leastPieceBytes bytes, each read through a window of windowBytes bytes at
/// first. One piece is the text read whole on the calling thread.
struct PieceSplit {
    unsigned pieces = 1;
    std::size_t leastPieceBytes = 1;
    // Large enough for a bank file's lines many times over, small enough to
    // stay in the core's cache with its text; grown for a line (or a quoted
    // value) that it cannot hold. Small values are for tests.
    std::size_t windowBytes = kWindowBytes;
    static constexpr std::size_t kWindowBytes = std::size_t(64) << 10;

    /// A piece for each thread of the process's pool, each large enough
    /// that a small file is read on one thread.
    static PieceSplit perThread();
    static constexpr std::size_t kLeastFilePieceBytes = std::size_t(256) << 10;
};

/// The ends of the pieces bytes is cut into, the last being bytes.size():
/// about even, each just after the last line break before its even
/// boundary; fewer when a stretch holds no line break. Empty when the bytes
/// do not make two pieces of leastPieceBytes.
std::vector<std::size_t> pieceEnds(std::string_view bytes, unsigned pieces, std::size_t leastPieceBytes);

/// Where a text's bytes are read from: memory, or an open file of a known
/// size (read at an offset, so that threads read it at once).
class ByteSource {
public:
    explicit ByteSource(std::string_view bytes) : bytes_(bytes), size_(bytes.size()) {}
    ByteSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    std::uint64_t size() const { return size_; }
    /// [offset, offset + size) into out; false on a read error or when the
    /// source ends before.
    bool read(std::uint64_t offset, char* out, std::size_t size) const;

private:
    std::string_view bytes_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

/// The text of a whole UTF-8 file (with or without the mark) in pieces.
class TextPieces {
public:
    /// Cuts the source's bytes; false when they are not read in pieces:
    /// fewer than two pieces, a mark of another encoding, a read error. The
    /// source must outlive the reading.
    bool cut(const ByteSource& source, PieceSplit split);

    /// Decodes every piece at once into text(), then calls after(i) (true to
    /// go on) on the thread that decoded piece i. False when any piece holds
    /// a NUL, is not UTF-8 (a file without the mark), cannot be read, or
    /// after returned false for it. The DOS end-of-file mark (Ctrl-Z) is
    /// dropped from the end of the last piece, the end of the file's text.
    template <class After>
    bool decode(After&& after) {
        text_ = StatementText(static_cast<std::size_t>(bodySize_) + 1);  // as the text decoded whole
        return runEach([&](std::size_t i) { return decodePiece(i, nullptr) && after(i); });
    }

    /// How a scan of a window of a piece's text went.
    enum class Scanned { Done, InsideQuotes, Refused };
    /// Scans each piece at once, a window at a time, without keeping the
    /// text: scan(units, size) sees each window's text, which ends just after
    /// a line break or at the piece's end; when it ends inside quotes, the
    /// window is scanned again grown up to a later line break. False when
    /// any scan refuses or a window at a piece's end ends inside quotes, and
    /// as decode. makeScan(i) gives the scan of piece i.
    using WindowScan = std::function<Scanned(char16_t*, std::size_t)>;
    bool scanEach(const std::function<WindowScan(std::size_t)>& makeScan) {
        return runEach([&](std::size_t i) {
            const WindowScan scan = makeScan(i);
            return decodePiece(i, &scan);
        });
    }

    /// Calls task(i) (true when the piece is good) for every piece at once;
    /// true when it was for all.
    template <class Task>
    bool runEach(Task&& task) {
        std::unique_ptr<bool[]> good(new bool[ends_.size()]());
        core::ThreadPool::shared().run(ends_.size(), [&](std::size_t i) { good[i] = task(i); });
        for (std::size_t i = 0; i < ends_.size(); ++i)
            if (!good[i]) return false;
        return true;
    }

    std::size_t count() const { return ends_.size(); }
    /// Piece i's text: units(i) units from begin(i) in text().
    std::size_t begin(std::size_t i) const { return i ? static_cast<std::size_t>(ends_[i - 1]) : 0; }
    std::size_t units(std::size_t i) const { return units_[i]; }
    char16_t* piece(std::size_t i) { return text_.data() + begin(i); }
    StatementText& text() { return text_; }

    /// The decoded text, its size up to the end of the last piece.
    StatementText takeText();

private:
    // Reads and decodes piece i a window at a time: into its place in the
    // text (scan null), or into a window of units that scan sees.
    bool decodePiece(std::size_t i, const WindowScan* scan);

    const ByteSource* source_ = nullptr;
    std::uint64_t bodyStart_ = 0;  // after the mark
    std::uint64_t bodySize_ = 0;
    bool replace_ = false;         // the file has the UTF-8 mark: bad bytes become U+FFFD
    std::size_t windowBytes_ = PieceSplit::kWindowBytes;
    std::vector<std::uint64_t> ends_;  // from bodyStart_
    std::vector<std::size_t> units_;
    StatementText text_;
};

}  // namespace brevantor::statement
