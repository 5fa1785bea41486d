// A UTF-8 statement text cut into pieces that are read, decoded and split at
// once on the process's thread pool. A piece ends just after a line break
// (one byte in UTF-8 and never part of a longer sequence, so no character is
// cut). Each piece's bytes pass through a window of its thread's own, small
// enough to stay in the core's cache, so the file's bytes are never held
// whole. Where the text is kept, it is kept as the file's bytes (keep): each
// piece is read straight into its place in the one byte buffer and checked
// there, so every offset counts from the buffer's start as in the file's
// bytes kept whole; or, for a separator that bytes cannot be split by, it is
// decoded (decode) where its bytes lie in the one UTF-16 buffer: a unit takes
// no more room than a byte, so no piece reaches the next. The text may have
// gaps between the pieces; the cells of a table are extents, so the gaps are
// never read.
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
#include <type_traits>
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

    /// Reads every piece at once into its place in bytes(), then calls
    /// after(i) (true to go on) on the thread that read piece i. False when
    /// any piece holds a NUL, is not valid UTF-8 (with the mark as without:
    /// the decoding replaces bad bytes, which a kept text cannot), cannot be
    /// read, or after returned false for it. The DOS end-of-file mark is
    /// dropped as by decode.
    template <class After>
    bool keep(After&& after) {
        bytes_ = StatementBytes(static_cast<std::size_t>(bodySize_) + 1);  // as the bytes kept whole
        ascii_.assign(ends_.size(), 1);
        return runEach([&](std::size_t i) { return keepPiece(i) && after(i); });
    }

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
    /// Piece i's text: units(i) units (bytes when kept) from begin(i) in
    /// text() (bytes()).
    std::size_t begin(std::size_t i) const { return i ? static_cast<std::size_t>(ends_[i - 1]) : 0; }
    std::size_t units(std::size_t i) const { return units_[i]; }
    char16_t* piece(std::size_t i) { return text_.data() + begin(i); }
    StatementText& text() { return text_; }
    StatementBytes& bytes() { return bytes_; }
    /// The buffer of Unit: text() for char16_t, bytes() for char.
    template <class Unit>
    core::LargeArray<Unit>& buffer() {
        if constexpr (std::is_same_v<Unit, char>)
            return bytes_;
        else
            return text_;
    }
    /// Whether every kept piece is all ASCII.
    bool keptAscii() const;

    /// The decoded text, its size up to the end of the last piece.
    StatementText takeText();
    /// The kept bytes, likewise.
    StatementBytes takeBytes();

private:
    // Reads and decodes piece i a window at a time: into its place in the
    // text (scan null), or into a window of units that scan sees.
    bool decodePiece(std::size_t i, const WindowScan* scan);
    // Reads piece i into its place in the bytes a window at a time, each
    // window checked while it is in the core's cache.
    bool keepPiece(std::size_t i);

    const ByteSource* source_ = nullptr;
    std::uint64_t bodyStart_ = 0;  // after the mark
    std::uint64_t bodySize_ = 0;
    bool replace_ = false;         // the file has the UTF-8 mark: bad bytes become U+FFFD
    std::size_t windowBytes_ = PieceSplit::kWindowBytes;
    std::vector<std::uint64_t> ends_;  // from bodyStart_
    std::vector<std::size_t> units_;
    StatementText text_;
    StatementBytes bytes_;
    std::vector<char> ascii_;  // per kept piece (not vector<bool>: the pieces' threads write at once)
};

}  // namespace brevantor::statement
