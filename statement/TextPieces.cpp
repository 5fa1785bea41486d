// Cutting and decoding a statement text in pieces; see TextPieces.h.
#include "statement/TextPieces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace brevantor::statement {

namespace {

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

PieceSplit PieceSplit::perThread() { return {core::ThreadPool::shared().threadCount(), kLeastFilePieceBytes}; }

std::vector<std::size_t> pieceEnds(std::string_view bytes, unsigned pieces, std::size_t leastPieceBytes) {
    const std::size_t size = bytes.size();
    const std::size_t count = std::min<std::size_t>(pieces, size / std::max<std::size_t>(leastPieceBytes, 1));
    std::vector<std::size_t> ends;
    if (count < 2) return ends;
    std::size_t previous = 0;
    for (std::size_t i = 1; i < count; ++i) {
        // Just after the last line break before the even boundary.
        std::size_t end = static_cast<std::size_t>(static_cast<std::uint64_t>(size) * i / count);
        while (end > previous && bytes[end - 1] != '\n' && bytes[end - 1] != '\r') --end;
        if (end > previous) ends.push_back(previous = end);
    }
    ends.push_back(size);
    return ends;
}

bool TextPieces::cut(std::string_view fileBytes, PieceSplit split) {
    // Text of other encodings is decoded whole. Without this check their
    // bytes would fail as UTF-8 all the same; the check says so at once.
    if (startsWith(fileBytes, "\xFF\xFE") || startsWith(fileBytes, "\xFE\xFF") ||
        startsWith(fileBytes, "\x84\x31\x95\x33"))
        return false;
    replace_ = startsWith(fileBytes, "\xEF\xBB\xBF");
    bytes_ = replace_ ? fileBytes.substr(3) : fileBytes;
    ends_ = pieceEnds(bytes_, split.pieces, split.leastPieceBytes);
    if (ends_.size() < 2) return false;
    units_.assign(ends_.size(), 0);
    text_ = StatementText(bytes_.size() + 1);  // as the text decoded whole
    return true;
}

bool TextPieces::decodePiece(std::size_t i) {
    const std::string_view bytes = bytes_.substr(begin(i), ends_[i] - begin(i));
    if (std::memchr(bytes.data(), 0, bytes.size())) return false;
    char16_t* const out = piece(i);
    const std::optional<std::size_t> units = decodeUtf8Piece(bytes, out, replace_);
    if (!units) return false;  // not UTF-8: the file is GB18030
    std::size_t size = *units;
    if (i + 1 == ends_.size())
        while (size && out[size - 1] == 0x1A) --size;  // DOS end-of-file mark
    units_[i] = size;
    return true;
}

StatementText TextPieces::takeText() {
    text_.setSize(begin(ends_.size() - 1) + units_.back());
    return std::move(text_);
}

}  // namespace brevantor::statement
