// Compact text storage of one grid column; see GridTextColumn.h.
#include "grid/GridTextColumn.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace brevantor::grid {

void GridTextColumn::setText(std::size_t row, QStringView text) {
    const std::size_t length = static_cast<std::size_t>(text.size());
    const auto* source = reinterpret_cast<const char16_t*>(text.utf16());
    if (!general_) {
        if (row >= ends_.size()) {
            if (length > 0) appendRow(row, text);  // rows past the written ones are empty already
            return;
        }
        const std::uint32_t begin = row == 0 ? 0 : ends_[row - 1];
        if (ends_[row] - begin == length) {  // same length: the order of the texts holds
            if (length > 0) std::memmove(chars_.data() + begin, source, length * sizeof(char16_t));
            return;
        }
        makeGeneral();
    }
    if (row >= slots_.size()) {
        if (length == 0) return;
        slots_.resize(row + 1, Slot{});
    }
    Slot& slot = slots_[row];
    if (length <= slot.length) {
        if (length > 0) std::memmove(chars_.data() + slot.offset, source, length * sizeof(char16_t));
        garbage_ += slot.length - length;
        slot.length = static_cast<std::uint32_t>(length);
        if (length == 0) slot.offset = 0;
        return;
    }
    // A text that views into this very buffer would move under us.
    if (overlapsChars(text)) {
        const QString copy = text.toString();
        setText(row, copy);
        return;
    }
    garbage_ += slot.length;
    slot.length = 0;
    if (garbage_ > 4096 && garbage_ > chars_.size() / 2) compact();
    if (chars_.size() + length > kMostChars) throw std::length_error("grid column holds more than 4G characters");
    Slot& target = slots_[row];  // compact() keeps slots_ in place
    target.offset = static_cast<std::uint32_t>(chars_.size());
    target.length = static_cast<std::uint32_t>(length);
    chars_.append(source, length);
}

// Compact form: the text of a row at or past the written ones; the rows
// between become empty.
void GridTextColumn::appendRow(std::size_t row, QStringView text) {
    if (overlapsChars(text)) {  // the buffer may move as it grows
        const QString copy = text.toString();
        appendRow(row, copy);
        return;
    }
    const std::size_t length = static_cast<std::size_t>(text.size());
    if (chars_.size() + length > kMostChars) throw std::length_error("grid column holds more than 4G characters");
    const auto at = static_cast<std::uint32_t>(chars_.size());
    if (row > ends_.size()) ends_.resize(row, at);
    const auto* source = reinterpret_cast<const char16_t*>(text.utf16());
    chars_.append(source, length);
    ends_.push_back(static_cast<std::uint32_t>(at + length));
}

bool GridTextColumn::appendRows(std::size_t row, std::span<const QStringView> texts) {
    std::size_t count = texts.size();
    while (count > 0 && texts[count - 1].isEmpty()) --count;
    if (general_ || row != ends_.size() || ends_.capacity() - ends_.size() < count) return false;
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (overlapsChars(texts[i])) return false;
        total += static_cast<std::size_t>(texts[i].size());
    }
    if (chars_.capacity() - chars_.size() < total || chars_.size() + total > kMostChars) return false;
    std::size_t at = chars_.size();
    char16_t* const chars = chars_.extend(total) - at;
    std::uint32_t* const ends = ends_.extend(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* source = reinterpret_cast<const char16_t*>(texts[i].utf16());
        const auto length = static_cast<std::size_t>(texts[i].size());
        for (std::size_t k = 0; k < length; ++k) chars[at + k] = source[k];  // short texts: no call
        at += length;
        ends[i] = static_cast<std::uint32_t>(at);
    }
    return true;
}

// Compact form to general form, keeping the room reserved for rows.
void GridTextColumn::makeGeneral() {
    Storage<Slot> general;
    general.reserve(ends_.capacity());
    std::uint32_t begin = 0;
    for (const std::uint32_t end : ends_) {
        general.push_back(end == begin ? Slot{} : Slot{begin, end - begin});
        begin = end;
    }
    slots_.swap(general);
    Storage<std::uint32_t>().swap(ends_);
    general_ = true;
    garbage_ = 0;
}

// General form, its texts in row order one after the other (just compacted),
// to compact form.
void GridTextColumn::makeCompact() {
    Storage<std::uint32_t> ends;
    ends.reserve(slots_.size());
    std::uint32_t end = 0;
    for (const Slot& slot : slots_) ends.push_back(end += slot.length);
    ends_.swap(ends);
    Storage<Slot>().swap(slots_);
    general_ = false;
}

void GridTextColumn::eraseRows(std::size_t row, std::size_t count) {
    if (row >= writtenRows() || count == 0) return;
    if (!general_) {
        if (count >= ends_.size() - row) {  // a tail: the order of the rest holds
            chars_.resize(row == 0 ? 0 : ends_[row - 1]);
            ends_.resize(row);
            return;
        }
        makeGeneral();
    }
    const std::size_t last = std::min(slots_.size(), row + count);
    for (std::size_t r = row; r < last; ++r) garbage_ += slots_[r].length;
    slots_.erase(row, last);
}

void GridTextColumn::truncate(std::size_t rows) {
    if (rows >= writtenRows()) return;
    eraseRows(rows, writtenRows() - rows);
    if (rows == 0) clear();
}

void GridTextColumn::clear() {
    Storage<char16_t>().swap(chars_);
    Storage<std::uint32_t>().swap(ends_);
    Storage<Slot>().swap(slots_);
    general_ = false;
    garbage_ = 0;
}

void GridTextColumn::reserveRows(std::size_t rows) {
    if (general_)
        slots_.reserve(rows);
    else
        ends_.reserve(rows);
}

void GridTextColumn::reserve(std::size_t rows, std::size_t charsPerRow) {
    reserveRows(rows);
    chars_.reserve(chars_.size() + rows * charsPerRow);
}

void GridTextColumn::reserveMore(std::size_t rows, std::size_t moreChars) {
    const std::size_t capacity = reservedRows();
    if (rows > capacity) reserveRows(std::max(rows, capacity + capacity / 2));
    const std::size_t chars = chars_.size() + moreChars;
    if (chars > chars_.capacity()) chars_.reserve(std::max(chars, chars_.capacity() + chars_.capacity() / 2));
}

void GridTextColumn::reserveLikeWritten(std::size_t rows) {
    const std::size_t written = writtenRows();
    if (rows <= written) return;
    // Slack stays well below what squeeze() would give back by a copy.
    const std::size_t live = liveChars();
    const std::size_t more =
        written == 0 ? 0 : live / written * (rows - written) + live % written * (rows - written) / written;
    reserveRows(rows);
    chars_.reserve(chars_.size() + more + more / 32 + 64);
}

void GridTextColumn::squeeze() {
    if (general_ && garbage_ > 0 && garbage_ >= chars_.size() / 8) {
        compact();
        makeCompact();  // the texts now lie in row order
    }
    // Only worth a copy when a good part of the capacity lies idle.
    if (chars_.capacity() - chars_.size() > chars_.size() / 8 + 64) chars_.shrinkToFit();
    if (slots_.capacity() - slots_.size() > slots_.size() / 8 + 16) slots_.shrinkToFit();
    if (ends_.capacity() - ends_.size() > ends_.size() / 8 + 16) ends_.shrinkToFit();
}

std::size_t GridTextColumn::memoryBytes() const {
    return chars_.capacity() * sizeof(char16_t) + ends_.capacity() * sizeof(std::uint32_t) +
           slots_.capacity() * sizeof(Slot) + sizeof(*this);
}

// General form: copies the live texts into a fresh buffer in row order.
void GridTextColumn::compact() {
    Storage<char16_t> packed;
    packed.reserve(liveChars());
    for (Slot& slot : slots_) {
        const std::uint32_t offset = static_cast<std::uint32_t>(packed.size());
        packed.append(chars_.data() + slot.offset, slot.length);
        slot.offset = slot.length == 0 ? 0 : offset;
    }
    chars_.swap(packed);
    garbage_ = 0;
}

}  // namespace brevantor::grid
