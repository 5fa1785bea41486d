// A UTF-8 statement text cut into pieces that are decoded and split at once
// on the process's thread pool. A piece ends just after a line break (one
// byte in UTF-8 and never part of a longer sequence, so no character is cut)
// and is decoded where its bytes lie in the one UTF-16 buffer: a unit takes
// no more room than a byte, so no piece reaches the next, and every offset
// counts from the buffer's start as in a text decoded whole. The text may
// have gaps between the pieces; the cells of a table are extents, so the
// gaps are never read.
//
// A piece is split as if it began outside quotes, which is true of the
// first and of each one after a piece whose scan ended outside quotes: the
// caller trusts the pieces only up to the first whose scan did not.
#pragma once

#include "core/ThreadPool.h"
#include "statement/StatementText.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace brevantor::statement {

/// How a text is cut: into `pieces` pieces at most, each of at least
/// leastPieceBytes bytes. One piece is the text read whole on the calling
/// thread.
struct PieceSplit {
    unsigned pieces = 1;
    std::size_t leastPieceBytes = 1;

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

/// The text of a whole UTF-8 file (with or without the mark) decoded in
/// pieces.
class TextPieces {
public:
    /// Cuts the file's bytes; false when they are not read in pieces: fewer
    /// than two pieces, or a mark of another encoding. The bytes must
    /// outlive the decoding.
    bool cut(std::string_view fileBytes, PieceSplit split);

    /// Decodes every piece at once, then calls after(i) (true to go on) on
    /// the thread that decoded piece i. False when any piece holds a NUL, is
    /// not UTF-8 (a file without the mark) or after returned false for it.
    /// The DOS end-of-file mark (Ctrl-Z) is dropped from the end of the last
    /// piece, the end of the file's text.
    template <class After>
    bool decode(After&& after) {
        return runEach([&](std::size_t i) { return decodePiece(i) && after(i); });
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
    std::size_t begin(std::size_t i) const { return i ? ends_[i - 1] : 0; }
    std::size_t units(std::size_t i) const { return units_[i]; }
    char16_t* piece(std::size_t i) { return text_.data() + begin(i); }
    StatementText& text() { return text_; }

    /// The decoded text, its size up to the end of the last piece.
    StatementText takeText();

private:
    bool decodePiece(std::size_t i);

    std::string_view bytes_;  // the file's bytes after its mark
    bool replace_ = false;    // the file has the UTF-8 mark: bad bytes become U+FFFD
    std::vector<std::size_t> ends_;
    std::vector<std::size_t> units_;
    StatementText text_;
};

}  // namespace brevantor::statement
