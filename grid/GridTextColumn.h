// The texts of one grid column, stored compactly: all characters of the
// column in one UTF-16 buffer, and per row where its text lies in it. No
// allocation per cell.
//
// A column has two forms. Filled from the top, as the result computation and
// the file grid fill it, the texts lie in row order one after the other and a
// row needs only the offset where its text ends (4 bytes a row): the compact
// form. The first change that breaks that order (a rewrite to another length,
// rows erased in the middle) turns the column into the general form, an
// offset and a length per row (8 bytes a row): a rewritten cell reuses its
// place when the new text is not longer, else it is appended and the old
// characters become garbage, and rows erased leave their characters behind.
// The buffer is compacted when garbage outweighs the live text; a squeeze
// that compacts lays the texts out in row order again and so returns the
// column to the compact form. Rows past the last written one are empty and
// cost nothing.
#pragma once

#include "core/LargeVector.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <span>

namespace brevantor::grid {

class GridTextColumn {
public:
    // Rows are 0-based here; the grid model maps its rows onto them.
    QStringView text(std::size_t row) const {
        if (!general_) {
            if (row >= ends_.size()) return {};
            const std::uint32_t begin = row == 0 ? 0 : ends_[row - 1];
            return QStringView(chars_.data() + begin, static_cast<qsizetype>(ends_[row] - begin));
        }
        if (row >= slots_.size()) return {};
        const Slot slot = slots_[row];
        return QStringView(chars_.data() + slot.offset, static_cast<qsizetype>(slot.length));
    }
    void setText(std::size_t row, QStringView text);
    // setText, taking the short way for a text appended just past the
    // written rows (a fill from the top) into room already reserved.
    void put(std::size_t row, QStringView text) {
        const auto length = static_cast<std::size_t>(text.size());
        if (length == 0 || general_ || row != ends_.size() || ends_.size() == ends_.capacity() ||
            chars_.capacity() - chars_.size() < length || chars_.size() + length > kMostChars ||
            overlapsChars(text)) {
            setText(row, text);
            return;
        }
        char16_t* target = chars_.extend(length);  // within capacity
        const auto* source = reinterpret_cast<const char16_t*>(text.utf16());
        for (std::size_t i = 0; i < length; ++i) target[i] = source[i];  // short texts: no call
        ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
    }

    // Puts texts into rows row, row + 1, … in one go, as put() would one by
    // one, when the column is compact, the rows follow the written ones and
    // the room is reserved; false, with nothing written, otherwise. Empty
    // texts at the end are not written, as put() leaves them.
    bool appendRows(std::size_t row, std::span<const QStringView> texts);

    // Removes rows [row, row + count); later rows move up.
    void eraseRows(std::size_t row, std::size_t count);
    // Drops every row from `rows` on.
    void truncate(std::size_t rows);
    void clear();

    // Reserves room for `rows` rows of about `charsPerRow` characters.
    void reserve(std::size_t rows, std::size_t charsPerRow);
    // Room for `rows` rows and `moreChars` characters beyond those held,
    // growing by half at least, so that a column filled block by block is
    // copied only a few times.
    void reserveMore(std::size_t rows, std::size_t moreChars);
    // Room for `rows` rows with the average characters a row of the rows
    // written so far, and a thirty-second more.
    void reserveLikeWritten(std::size_t rows);
    // Gives back unused capacity (after a bulk fill).
    void squeeze();

    std::size_t writtenRows() const { return general_ ? slots_.size() : ends_.size(); }
    // Rows there is room for without growing.
    std::size_t reservedRows() const { return general_ ? slots_.capacity() : ends_.capacity(); }
    std::size_t memoryBytes() const;
    // True while the texts lie in row order with only their ends recorded.
    bool isCompact() const { return !general_; }

private:
    struct Slot {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    void appendRow(std::size_t row, QStringView text);
    void makeGeneral();
    void makeCompact();
    void reserveRows(std::size_t rows);  // in the form in use
    void compact();
    std::size_t liveChars() const { return chars_.size() - garbage_; }
    static constexpr std::size_t kMostChars = 0xffffffffu;  // offsets are 32 bits
    bool overlapsChars(QStringView text) const {
        const auto* source = reinterpret_cast<const char16_t*>(text.utf16());
        return !chars_.empty() && source >= chars_.data() && source < chars_.data() + chars_.size();
    }

    // Large columns grow in place (core::LargeVector) with room left
    // uninitialised, so a million-row fill is not copied as it grows.
    template <class T>
    using Storage = core::LargeVector<T>;
    Storage<char16_t> chars_;
    bool general_ = false;
    Storage<std::uint32_t> ends_;  // compact form: where each row's text ends
    Storage<Slot> slots_;          // general form: each row's offset and length
    std::size_t garbage_ = 0;      // general form: characters in chars_ that no slot refers to
};

}  // namespace brevantor::grid
