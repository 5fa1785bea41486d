// Builds a StatementTable over the file's text, UTF-16 units (TableBuilder)
// or a UTF-8 file's own bytes (ByteTableBuilder): the readers hand it the
// extent of each value in file order and it records the extents. The text is
// never copied: the table keeps the buffer and a cell is its value's begin
// and end offset in it.
#pragma once

#include "statement/StatementTable.h"
#include "statement/StatementText.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace brevantor::statement {

template <class Unit>
class BasicTableBuilder {
public:
    using Buffer = core::LargeArray<Unit>;
    static constexpr bool kEditsText = true;  // quoted values may be closed up in place

    /// columns < 0: not yet known, taken from the header row (wantHeader).
    BasicTableBuilder(Buffer& text, int columns, bool wantHeader, int mostColumns)
        : text_(text),
          base_(text.data()),
          columns_(columns),
          mostColumns_(mostColumns),
          inHeader_(wantHeader),
          cells_(static_cast<std::size_t>(columns < 0 ? 0 : columns)),
          row_(static_cast<std::size_t>(columns < 0 ? 0 : columns)) {
        assert(columns >= 0 || wantHeader);
    }

    /// A builder for the piece [pieceBegin, pieceBegin + pieceUnits) of text:
    /// offsets still count from text's start, so the pieces of one text,
    /// each scanned by a builder of its own, join into one table
    /// (finishPiece, joinPieces). columns must be known; the rows go into
    /// cells (emptied), whose room is used again from piece to piece.
    BasicTableBuilder(Buffer& text, std::size_t pieceBegin, std::size_t pieceUnits, int columns, bool wantHeader,
                 int mostColumns, CellExtents cells)
            : BasicTableBuilder(text, columns, wantHeader, mostColumns) {
        assert(columns >= 0 && cells.columns() == static_cast<std::size_t>(columns));
        sampleStart_ = base_ + pieceBegin;
        sampleUnits_ = pieceUnits;
        cells_ = std::move(cells);
        cells_.clear();
    }

    /// The next field of the current row: text [begin, end).
    [[gnu::always_inline]] void field(const Unit* begin, const Unit* end) {
        if (inHeader_) {
            header_.push_back(unitsText(begin, end));
        } else if (field_ < columns_) {  // fields beyond the n-th are not read
            row_[static_cast<std::size_t>(field_)] = {static_cast<std::uint32_t>(begin - base_),
                                                      static_cast<std::uint32_t>(end - base_)};
        }
        ++field_;
    }

    /// Ends a row; a row with fewer fields gets nulls for the missing ones.
    /// Returns false (stop) when a header row is wider than the limit.
    bool endRow(const Unit* rowStart) {
        if (inHeader_) {
            inHeader_ = false;
            if (columns_ < 0) {
                if (header_.size() > static_cast<std::size_t>(mostColumns_)) {
                    tooWide_ = rowStart;
                    return false;
                }
                columns_ = static_cast<int>(header_.size());
                cells_ = CellExtents(static_cast<std::size_t>(columns_));
                row_.resize(static_cast<std::size_t>(columns_));
            }
            widths_.setHeader(static_cast<long long>(header_.size()));
        } else {
            widths_.addRow(field_);
            cells_.addRow(row_.data(), static_cast<std::size_t>(std::min<long long>(field_, columns_)));
            if (++rows_ == kSampleRows) reserveFromSample(rowStart);
        }
        field_ = 0;
        return true;
    }

    /// The header row's texts as read (empty when the file has none).
    const std::vector<std::u16string>& headerTexts() const { return header_; }
    /// Start of a header row wider than the limit, else nullptr.
    const Unit* tooWide() const { return tooWide_; }
    int columns() const { return columns_ < 0 ? 0 : columns_; }

    /// The finished table; the builder must not be used afterwards. ascii
    /// (bytes only): every byte of the text is below 0x80.
    StatementTable finish(std::vector<std::u16string> names, bool ascii = false) {
        StatementTable table = makeTable(std::move(names), std::move(text_), ascii, std::move(cells_));
        table.setRowWidths(std::move(widths_));
        return table;
    }

    /// The rows of a piece's builder, for joining with the other pieces';
    /// the builder must not be used afterwards.
    struct Piece {
        CellExtents cells;
        RowWidths widths;  // the piece's rows (and header)
        bool sawHeader = false;
    };
    Piece finishPiece() { return {std::move(cells_), std::move(widths_), !header_.empty()}; }

    /// The table of text's pieces in order: their rows one after another,
    /// their widths taken together (so a ragged row is one wider than the
    /// whole file's rows are expected to be).
    static StatementTable joinPieces(std::vector<std::u16string> names, Buffer text, std::span<const Piece> pieces,
                                     bool ascii = false) {
        CellExtents cells(names.size());
        RowWidths widths;
        std::size_t rows = 0;
        for (const Piece& piece : pieces) rows += piece.cells.rows();
        cells.reserve(rows);
        for (const Piece& piece : pieces) {
            widths.append(piece.widths);
            cells.append(piece.cells);
        }
        StatementTable table = makeTable(std::move(names), std::move(text), ascii, std::move(cells));
        table.setRowWidths(std::move(widths));
        return table;
    }

private:
    static StatementTable makeTable(std::vector<std::u16string> names, Buffer text, bool ascii, CellExtents cells) {
        if constexpr (std::is_same_v<Unit, char>)
            return StatementTable(std::move(names), std::move(text), ascii, std::move(cells));
        else
            return StatementTable(std::move(names), std::move(text), std::move(cells));
    }

    static constexpr std::size_t kSampleRows = 1024;

    // Sizes the cells once from the rows read so far and the share of the
    // text they took, so a large file does not grow its cells step by step.
    void reserveFromSample(const Unit* rowStart) {
        const Unit* const start = sampleStart_ ? sampleStart_ : base_;
        const std::size_t units = sampleStart_ ? sampleUnits_ : text_.size();
        const auto consumed = static_cast<double>(rowStart - start) + 1;
        const double expectedRows = static_cast<double>(rows_) * static_cast<double>(units) / consumed;
        cells_.reserve(static_cast<std::size_t>(expectedRows * 1.05 + 64));
    }

    Buffer& text_;
    const Unit* base_;
    const Unit* sampleStart_ = nullptr;  // a piece's start, or nullptr for the whole text
    std::size_t sampleUnits_ = 0;            // a piece's units
    int columns_;
    int mostColumns_;
    bool inHeader_;
    std::size_t rows_ = 0;
    long long field_ = 0;  // wide: a pathological line may hold billions of separators
    const Unit* tooWide_ = nullptr;
    std::vector<std::u16string> header_;
    CellExtents cells_;
    std::vector<StatementCell> row_;  // the current row's values
    RowWidths widths_;                // every row's field count
};

using TableBuilder = BasicTableBuilder<char16_t>;
using ByteTableBuilder = BasicTableBuilder<char>;

}  // namespace brevantor::statement
