// The cells of one grid column; see GridColumnCells.h.
#include "grid/detail/GridColumnCells.h"

namespace brevantor::grid {

// Keeps one column's cells in one of three stores, texts, scaled 64-bit numbers or 32-bit day
// numbers, with form_ telling which is in use. clear() picks the form from the column's kind, and
// the reads and writes then switch on it. Whoever calls must pass the same kind for reading as for
// writing, since a stored number means nothing without it. Erasing, truncating, squeezing and
// measuring go through all three stores alike.
GridColumnCells::Form GridColumnCells::formOf(const GridCellKind& kind) {
    switch (kind.type) {
        case GridCellType::Number:
        case GridCellType::WholeNumber: return Form::Numbers;
        case GridCellType::Date: return Form::Days;
        case GridCellType::Text: break;
    }
    return Form::Texts;
}

// form_ is set last because clearToTexts() leaves it at Texts.
void GridColumnCells::clear(const GridCellKind& kind) {
    clearToTexts();
    form_ = formOf(kind);
}

// Also used on its own to keep a number or date column as texts, so form_ can differ from what
// formOf(kind) would give.
void GridColumnCells::clearToTexts() {
    texts_.clear();
    numbers_.clear();
    days_.clear();
    form_ = Form::Texts;
}

// In the Texts form the value is dropped without a word; ask holdsValues() first, as setEntry()
// does.
void GridColumnCells::setValue(std::size_t row, std::optional<std::int64_t> value) {
    switch (form_) {
        case Form::Numbers: numbers_.setValue(row, value); break;
        case Form::Days:  // day numbers of dates stay within ±3,000,000
            days_.setValue(row, value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value)) : std::nullopt);
            break;
        case Form::Texts: break;
    }
}

void GridColumnCells::setEntry(const GridCellKind& kind, std::size_t row, const GridValueEntry& entry) {
    if (holdsValues())
        setValue(row, entry.value);
    else
        texts_.setText(row, entry.value ? gridValueText(kind, *entry.value) : QString());
}

// At most one of the two pointers is set; a column of texts gives two nulls, having no values to
// write to.
GridColumnCells::ValueRows GridColumnCells::valueRowsForWriting(std::size_t first, std::size_t count) {
    switch (form_) {
        case Form::Numbers: return {numbers_.rowsForWriting(first, count), nullptr};
        case Form::Days: return {nullptr, days_.rowsForWriting(first, count)};
        case Form::Texts: break;
    }
    return {};
}

// An empty value cell shows "", just as setEntry() writes it in a column of texts.
QString GridColumnCells::shownText(const GridCellKind& kind, std::size_t row) const {
    if (!holdsValues()) return texts_.text(row).toString();
    const std::optional<std::int64_t> cell = value(row);
    return cell ? gridValueText(kind, *cell) : QString();
}

std::size_t GridColumnCells::writtenRows() const {
    switch (form_) {
        case Form::Numbers: return numbers_.writtenRows();
        case Form::Days: return days_.writtenRows();
        case Form::Texts: break;
    }
    return texts_.writtenRows();
}

void GridColumnCells::eraseRows(std::size_t row, std::size_t count) {
    texts_.eraseRows(row, count);
    numbers_.eraseRows(row, count);
    days_.eraseRows(row, count);
}

void GridColumnCells::truncate(std::size_t rows) {
    texts_.truncate(rows);
    numbers_.truncate(rows);
    days_.truncate(rows);
}

void GridColumnCells::reserveMoreValues(std::size_t rows) {
    if (form_ == Form::Numbers) numbers_.reserveMore(rows);
    if (form_ == Form::Days) days_.reserveMore(rows);
}

void GridColumnCells::reserveLikeWritten(std::size_t rows) {
    switch (form_) {
        case Form::Numbers: numbers_.reserveLikeWritten(rows); break;
        case Form::Days: days_.reserveLikeWritten(rows); break;
        case Form::Texts: texts_.reserveLikeWritten(rows); break;
    }
}

void GridColumnCells::squeeze() {
    texts_.squeeze();
    numbers_.squeeze();
    days_.squeeze();
}

std::size_t GridColumnCells::memoryBytes() const {
    return texts_.memoryBytes() + numbers_.memoryBytes() + days_.memoryBytes();
}

}  // namespace brevantor::grid
