// Compact text storage of one grid column; see GridTextColumn.h.
#include "host/GridTextColumn.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace brevantor::host {

// Keeps each row's text as an offset and length into one shared character buffer, so reads are
// views without a copy. Writes either overwrite in place or append, and erased or outgrown
// characters stay in the buffer, counted in garbage_, until compact() rebuilds it. The count must
// stay exact, since buffer size minus garbage_ is taken as the live text. A view from text() lasts
// only until the column next changes.
QStringView GridTextColumn::text(std::size_t row) const {
    if (row >= slots_.size()) return {};
    const Slot slot = slots_[row];
    return QStringView(chars_.data() + slot.offset, static_cast<qsizetype>(slot.length));
}

void GridTextColumn::setText(std::size_t row, QStringView text) {
    if (row >= slots_.size()) {
        if (text.isEmpty()) return;  // rows past the written ones are empty already
        if (row == slots_.size()) slots_.emplace_back();  // the usual case of a fill
        else slots_.resize(row + 1);
    }
    Slot& slot = slots_[row];
    const std::size_t length = static_cast<std::size_t>(text.size());
    const auto* source = reinterpret_cast<const char16_t*>(text.utf16());
    // A text that fits keeps its offset; writing 3 characters over 5 adds 2 to garbage_.
    if (length <= slot.length) {
        std::copy_n(source, length, chars_.begin() + slot.offset);
        garbage_ += slot.length - length;
        slot.length = static_cast<std::uint32_t>(length);
        if (length == 0) slot.offset = 0;
        return;
    }
    // A text that views into this very buffer would move under us.
    if (!chars_.empty() && source >= chars_.data() && source < chars_.data() + chars_.size()) {
        const QString copy = text.toString();
        // The copy lies outside chars_, so this second call cannot come back here.
        setText(row, copy);
        return;
    }
    // The old text is given up before compacting, so that compact() does not carry it along.
    garbage_ += slot.length;
    slot.length = 0;
    // Both limits must be passed: of 10,000 characters, 5,001 dead ones trigger a rebuild, while
    // small columns are left alone.
    if (garbage_ > 4096 && garbage_ > chars_.size() / 2) compact();
    if (chars_.size() + length > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("grid column holds more than 4G characters");
    Slot& target = slots_[row];  // compact() keeps slots_ in place
    target.offset = static_cast<std::uint32_t>(chars_.size());
    target.length = static_cast<std::uint32_t>(length);
    chars_.insert(chars_.end(), source, source + length);
}

void GridTextColumn::eraseRows(std::size_t row, std::size_t count) {
    if (row >= slots_.size() || count == 0) return;
    const auto first = slots_.begin() + static_cast<std::ptrdiff_t>(row);
    const auto last = slots_.begin() + static_cast<std::ptrdiff_t>(std::min(slots_.size(), row + count));
    // Only the slots go; their characters stay behind as garbage, so no other row's offset
    // changes.
    for (auto it = first; it != last; ++it) garbage_ += it->length;
    slots_.erase(first, last);
}

void GridTextColumn::truncate(std::size_t rows) {
    if (rows >= slots_.size()) return;
    eraseRows(rows, slots_.size() - rows);
    // With no rows left, the buffers themselves are freed too.
    if (rows == 0) clear();
}

void GridTextColumn::clear() {
    // Swapping with an empty vector frees the memory, which the vector's own clear() would keep.
    Storage<char16_t>().swap(chars_);
    Storage<Slot>().swap(slots_);
    garbage_ = 0;
}

void GridTextColumn::reserve(std::size_t rows, std::size_t charsPerRow) {
    slots_.reserve(rows);
    chars_.reserve(chars_.size() + rows * charsPerRow);
}

void GridTextColumn::reserveMore(std::size_t rows, std::size_t moreChars) {
    // Capacity 1,000 asked for 1,001 rows grows to 1,500.
    if (rows > slots_.capacity()) slots_.reserve(std::max(rows, slots_.capacity() + slots_.capacity() / 2));
    const std::size_t chars = chars_.size() + moreChars;
    if (chars > chars_.capacity()) chars_.reserve(std::max(chars, chars_.capacity() + chars_.capacity() / 2));
}

void GridTextColumn::reserveLikeWritten(std::size_t rows) {
    if (rows <= slots_.size()) return;
    // Slack stays well below what squeeze() would give back by a copy.
    const std::size_t live = chars_.size() - garbage_;
    // Quotient and remainder are scaled separately to keep the products small: 25 live characters
    // in 10 rows, extended to 30 rows, give 2 * 20 + 5 * 20 / 10 = 50 more.
    const std::size_t more = slots_.empty() ? 0 : live / slots_.size() * (rows - slots_.size()) +
                                                      live % slots_.size() * (rows - slots_.size()) / slots_.size();
    slots_.reserve(rows);
    chars_.reserve(chars_.size() + more + more / 32 + 64);
}

void GridTextColumn::squeeze() {
    // Compacting comes first, as it changes the size that the capacity check below compares with.
    if (garbage_ > 0 && garbage_ >= chars_.size() / 8) compact();
    // Only worth a copy when a good part of the capacity lies idle.
    if (chars_.capacity() - chars_.size() > chars_.size() / 8 + 64) chars_.shrink_to_fit();
    if (slots_.capacity() - slots_.size() > slots_.size() / 8 + 16) slots_.shrink_to_fit();
}

std::size_t GridTextColumn::memoryBytes() const {
    return chars_.capacity() * sizeof(char16_t) + slots_.capacity() * sizeof(Slot) + sizeof(*this);
}

// Copies the live texts into a fresh buffer in row order.
void GridTextColumn::compact() {
    // Slots are rewritten while copying, but chars_ is swapped only at the end, so every old
    // offset is still valid when read.
    Storage<char16_t> packed;
    packed.reserve(chars_.size() - garbage_);
    for (Slot& slot : slots_) {
        const std::uint32_t offset = static_cast<std::uint32_t>(packed.size());
        packed.insert(packed.end(), chars_.begin() + slot.offset, chars_.begin() + slot.offset + slot.length);
        slot.offset = slot.length == 0 ? 0 : offset;
    }
    chars_.swap(packed);
    garbage_ = 0;
}

}  // namespace brevantor::host
