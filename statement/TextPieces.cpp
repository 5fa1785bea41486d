// Cutting, reading and decoding a statement text in pieces; see
// TextPieces.h.
#include "statement/TextPieces.h"

#include "statement/detail/Utf8Check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace brevantor::statement {

namespace {

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

PieceSplit PieceSplit::perThread() {
    return {core::ThreadPool::shared().threadCount(), kLeastFilePieceBytes, kWindowBytes};
}

std::vector<std::size_t> pieceEnds(std::string_view bytes, unsigned pieces, std::size_t leastPieceBytes) {
    const std::size_t size = bytes.size();
    const std::size_t count = std::min<std::size_t>(pieces, size / std::max<std::size_t>(leastPieceBytes, 1));
    std::vector<std::size_t> ends;
    if (count < 2) return ends;
    std::size_t previous = 0;
    for (std::size_t i = 1; i < count; ++i) {
        // Just after the last line break before the even boundary.
        std::size_t end = static_cast<std::size_t>(static_cast<std::uint64_t>(size) * i / count);
        while (end > previous && !isLineBreak(bytes[end - 1])) --end;
        if (end > previous) ends.push_back(previous = end);
    }
    ends.push_back(size);
    return ends;
}

bool ByteSource::read(std::uint64_t offset, char* out, std::size_t size) const {
    if (offset > size_ || size > size_ - offset) return false;
    if (fd_ < 0) {
        std::memcpy(out, bytes_.data() + offset, size);
        return true;
    }
    while (size > 0) {
        const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool TextPieces::cut(const ByteSource& source, PieceSplit split) {
    source_ = &source;
    windowBytes_ = std::max<std::size_t>(split.windowBytes, 1);
    char start[4] = {};
    const auto startSize = static_cast<std::size_t>(std::min<std::uint64_t>(source.size(), 4));
    if (!source.read(0, start, startSize)) return false;
    const std::string_view mark(start, startSize);
    // Text of other encodings is decoded whole. Without this check their
    // bytes would fail as UTF-8 all the same; the check says so at once.
    if (startsWith(mark, "\xFF\xFE") || startsWith(mark, "\xFE\xFF") || startsWith(mark, "\x84\x31\x95\x33"))
        return false;
    replace_ = startsWith(mark, "\xEF\xBB\xBF");
    bodyStart_ = replace_ ? 3 : 0;
    bodySize_ = source.size() - bodyStart_;

    // As pieceEnds, reading only the stretches searched for line breaks:
    // each boundary's search stops at the one before it, since what lies
    // before that was searched already.
    const std::uint64_t count =
        std::min<std::uint64_t>(split.pieces, bodySize_ / std::max<std::size_t>(split.leastPieceBytes, 1));
    ends_.clear();
    if (count < 2) return false;
    std::uint64_t searchedTo = 0;
    char window[4096];
    for (std::uint64_t i = 1; i < count; ++i) {
        const std::uint64_t target = bodySize_ * i / count;
        std::uint64_t end = target;
        bool found = false;
        while (!found && end > searchedTo) {
            const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof window, end - searchedTo));
            if (!source.read(bodyStart_ + end - size, window, size)) return false;
            std::size_t k = size;
            while (k > 0 && !isLineBreak(window[k - 1])) --k;
            if (k > 0) {
                end = end - size + k;
                found = true;
            } else {
                end -= size;
            }
        }
        searchedTo = target;
        if (found) ends_.push_back(end);
    }
    ends_.push_back(bodySize_);
    if (ends_.size() < 2) return false;
    units_.assign(ends_.size(), 0);
    return true;
}

bool TextPieces::decodePiece(std::size_t i, const WindowScan* scan) {
    const std::uint64_t first = begin(i), end = ends_[i];
    const bool lastPiece = i + 1 == ends_.size();
    std::size_t capacity = static_cast<std::size_t>(std::min<std::uint64_t>(windowBytes_, end - first));
    std::unique_ptr<char[]> bytes(new char[capacity]);
    std::unique_ptr<char16_t[]> window(scan ? new char16_t[capacity] : nullptr);
    auto grow = [&](std::size_t held) {
        std::unique_ptr<char[]> larger(new char[2 * capacity]);
        std::memcpy(larger.get(), bytes.get(), held);
        bytes = std::move(larger);
        capacity *= 2;
        if (scan) window.reset(new char16_t[capacity]);
    };
    char16_t* const out = scan ? nullptr : text_.data() + first;
    std::size_t written = 0;  // units of the piece's text written so far
    std::size_t held = 0;     // bytes in the window
    std::size_t past = 0;     // the window must end beyond this many bytes (its scan ended inside quotes)
    std::uint64_t position = first;
    for (;;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(capacity - held, end - position));
        if (!source_->read(bodyStart_ + position, bytes.get() + held, want)) return false;
        held += want;
        position += want;
        const bool atEnd = position == end;
        std::size_t cut = held;  // just after a line break, or the piece's end: no character is cut
        if (!atEnd) {
            while (cut > past && !isLineBreak(bytes[cut - 1])) --cut;
            if (cut == past) {
                grow(held);
                continue;
            }
        }
        const std::string_view chunk(bytes.get(), cut);
        if (std::memchr(chunk.data(), 0, chunk.size())) return false;
        char16_t* const into = scan ? window.get() : out + written;
        const std::optional<std::size_t> units = decodeUtf8Piece(chunk, into, replace_);
        if (!units) return false;  // not UTF-8: the file is GB18030
        std::size_t size = *units;
        // The window ends the file's text, and begins after a line break.
        if (atEnd && lastPiece)
            while (size && into[size - 1] == 0x1A) --size;  // DOS end-of-file mark
        if (scan) {
            const Scanned scanned = (*scan)(into, size);
            if (scanned == Scanned::Refused) return false;
            if (scanned == Scanned::InsideQuotes) {
                if (atEnd) return false;
                past = cut;  // a line break inside quotes: end the window after a later one
                grow(held);
                continue;
            }
        } else {
            written += size;
        }
        if (atEnd) {
            units_[i] = written;
            return true;
        }
        std::memmove(bytes.get(), bytes.get() + cut, held - cut);
        held -= cut;
        past = 0;
    }
}

bool TextPieces::keepPiece(std::size_t i) {
    const std::uint64_t first = begin(i), end = ends_[i];
    char* const out = bytes_.data() + first;
    const auto size = static_cast<std::size_t>(end - first);
    bool ascii = true;
    std::size_t checked = 0;  // bytes of the piece checked so far
    while (checked < size) {
        // The window read ends where the last one's check stopped short of a
        // sequence cut off, so every sequence is checked whole.
        std::size_t read = checked;
        const std::size_t upTo = std::min(size, checked + windowBytes_ + 3);
        if (!source_->read(bodyStart_ + first + read, out + read, upTo - read)) return false;
        read = upTo;
        const std::size_t stop = read == size ? read : read - incompleteUtf8Tail(out + checked, read - checked);
        if (std::memchr(out + checked, 0, stop - checked)) return false;
        const Utf8Check check = checkUtf8(out + checked, stop - checked);
        if (!check.valid) return false;  // not UTF-8, or bytes that the decoding would replace
        ascii = ascii && check.ascii;
        checked = stop;
        // Bytes past the stop were read already: they are checked with the
        // next window, read again over themselves (a few bytes at most).
    }
    std::size_t kept = size;
    if (i + 1 == ends_.size())
        while (kept && out[kept - 1] == 0x1A) --kept;  // DOS end-of-file mark
    units_[i] = kept;
    ascii_[i] = ascii;
    return true;
}

bool TextPieces::keptAscii() const {
    return std::all_of(ascii_.begin(), ascii_.end(), [](char a) { return a != 0; });
}

StatementBytes TextPieces::takeBytes() {
    bytes_.setSize(begin(ends_.size() - 1) + units_.back());
    return std::move(bytes_);
}

StatementText TextPieces::takeText() {
    text_.setSize(begin(ends_.size() - 1) + units_.back());
    return std::move(text_);
}

}  // namespace brevantor::statement
