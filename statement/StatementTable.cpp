// StatementTable: construction from the reader's parts, decoded values and
// column captions.
#include "statement/StatementTable.h"

#include <cassert>

namespace brevantor::statement {

namespace {

// Appends one code point as UTF-8.
void appendCodePoint(std::string& out, char32_t c) {
    // The branches go from the shortest form up, so a code point takes the fewest bytes that hold
    // it. No range check is made here: surrogates must be replaced by the caller, as appendWide
    // does.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example, U+4E2D splits into 4, 0x38 and 0x2D and is written as E4 B8 AD.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 written as UTF-8 onto out, a lone surrogate as U+FFFD (as
// textforms::toUtf8 writes it).
void appendWide(std::string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // U+1F600.
            appendCodePoint(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low half is already used; without this step it would be written again as a lone
            // surrogate.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendCodePoint(out, 0xFFFD);
        } else {
            appendCodePoint(out, unit);
        }
    }
}

}  // namespace

StatementTable::StatementTable(std::vector<std::u16string> names, StatementText text, CellExtents cells)
    : names_(std::move(names)), text_(std::move(text)), cells_(std::move(cells)) {
    // A table without columns has no rows either, whatever the extents say.
    rows_ = names_.empty() ? 0 : cells_.rows();
    // Until setRowWidths is called, the expected width is the column count.
    expected_ = columnCount();
    assert(names_.empty() || cells_.columns() == names_.size());
}

// Here the cell extents count bytes, not UTF-16 units.
StatementTable::StatementTable(std::vector<std::u16string> names, StatementBytes bytes, bool ascii,
                               CellExtents cells)
    : names_(std::move(names)), bytes_(std::move(bytes)), holdsBytes_(true), ascii_(ascii), cells_(std::move(cells)) {
    rows_ = names_.empty() ? 0 : cells_.rows();
    expected_ = columnCount();
    assert(names_.empty() || cells_.columns() == names_.size());
}

// A position outside the table gives null just as an empty field does, so callers cannot tell the
// two apart.
std::optional<std::u16string> StatementTable::value(std::size_t row, int column) const {
    if (row >= rows_ || column < 0 || column >= columnCount()) return std::nullopt;
    const StatementCell cell = cells_.at(row, static_cast<std::size_t>(column));
    if (cell.begin == cell.end) return std::nullopt;  // an empty field is null
    if (!holdsBytes_) return std::u16string(text_.data() + cell.begin, cell.end - cell.begin);
    const std::string_view bytes(bytes_.data() + cell.begin, cell.end - cell.begin);
    // UTF-8 never decodes to more UTF-16 units than it has bytes (three bytes give one unit, four
    // give two), so this size is enough and is cut down afterwards.
    std::u16string text(bytes.size(), u'\0');
    // Valid UTF-8 (checked when the table was read) never fails to decode.
    text.resize(decodeUtf8Piece(bytes, text.data(), true).value_or(0));
    return text;
}

// Returns false and leaves out untouched for a null value; otherwise the text is added after what
// out already holds.
bool StatementTable::appendUtf8(std::size_t row, int column, std::string& out) const {
    if (row >= rows_ || column < 0 || column >= columnCount()) return false;
    const StatementCell cell = cells_.at(row, static_cast<std::size_t>(column));
    if (cell.begin == cell.end) return false;
    if (holdsBytes_)
        out.append(bytes_.data() + cell.begin, cell.end - cell.begin);
    else
        appendWide(out, {text_.data() + cell.begin, cell.end - cell.begin});
    return true;
}

void StatementTable::setRowWidths(RowWidths widths) {
    expected_ = widths.expectedWidth(columnCount());
    // Counts against the width set just above, so the order matters; widths is moved only after
    // both calls have read it.
    ragged_ = widths.rowsWiderThan(expected_);
    widths_ = std::move(widths);
}

TableBuffers StatementTable::takeBuffers() {
    // The buffers leave before the table is reset, so no old extents stay behind over text that is
    // gone.
    TableBuffers buffers{std::move(text_), std::move(bytes_)};
    *this = StatementTable();
    return buffers;
}

// The number is written as given: 3 becomes "F3", so a 0-based position needs one added first.
std::u16string StatementTable::captionOf(int column) {
    std::u16string caption = u"F";
    for (char c : std::to_string(column)) caption += static_cast<char16_t>(c);
    return caption;
}

}  // namespace brevantor::statement
