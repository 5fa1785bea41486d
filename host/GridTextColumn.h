// The texts of one grid column, stored compactly: all characters of the
// column in one UTF-16 buffer, and per row an offset and a length into it.
// A million-row column costs 8 bytes a row plus its characters, with no
// allocation per cell.
//
// A rewritten cell reuses its place when the new text is not longer, else it
// is appended and the old characters become garbage; the buffer is compacted
// when garbage outweighs the live text. Rows past the last written one are
// empty and cost nothing.
#pragma once

#include "statement/LargeArray.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brevantor::host {

class GridTextColumn {
public:
    // Rows are 0-based here; the grid model maps its rows onto them.
    QStringView text(std::size_t row) const;
    void setText(std::size_t row, QStringView text);
    // setText, taking the short way for a text appended just past the
    // written rows (a fill from the top) into room already reserved.
    void put(std::size_t row, QStringView text) {
        const auto length = static_cast<std::size_t>(text.size());
        if (length == 0 || row != slots_.size() || slots_.size() == slots_.capacity() ||
            chars_.capacity() - chars_.size() < length ||
            chars_.size() + length > kMostChars || overlapsChars(text)) {
            setText(row, text);
            return;
        }
        slots_.push_back({static_cast<std::uint32_t>(chars_.size()), static_cast<std::uint32_t>(length)});
        const auto* source = reinterpret_cast<const char16_t*>(text.utf16());
        chars_.insert(chars_.end(), source, source + length);
    }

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

    std::size_t writtenRows() const { return slots_.size(); }
    // Rows there is room for without growing.
    std::size_t reservedRows() const { return slots_.capacity(); }
    std::size_t memoryBytes() const;

private:
    struct Slot {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    void compact();
    static constexpr std::size_t kMostChars = 0xffffffffu;  // offsets are 32 bits
    bool overlapsChars(QStringView text) const {
        const auto* source = reinterpret_cast<const char16_t*>(text.utf16());
        return !chars_.empty() && source >= chars_.data() && source < chars_.data() + chars_.size();
    }

    // Large columns take memory in huge pages where the kernel offers them:
    // a million-row fill would otherwise fault in every 4 KB page.
    template <class T>
    using Storage = std::vector<T, statement::LargeAllocator<T>>;
    Storage<char16_t> chars_;
    Storage<Slot> slots_;
    std::size_t garbage_ = 0;  // characters in chars_ that no slot refers to
};

}  // namespace brevantor::host
