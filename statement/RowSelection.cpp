// StatementTable::selectRows: the rows of a table that are kept (a scheme's
// row condition leaves the others out) as a table of their own, so that the
// result computation reads it as it reads any table. Only the kept rows'
// text is copied: a file with a few rows left out costs its kept text once
// more, a file with most rows left out little.
#include "statement/StatementTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace brevantor::statement {

namespace {

// Where a row's values lie in the text: from the first value's begin to the
// last value's end (null values lie anywhere and are left out).
struct RowSpan {
    std::uint32_t begin = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t end = 0;
    bool empty() const { return begin >= end; }
};

RowSpan spanOf(const CellExtents& cells, std::size_t row) {
    RowSpan span;
    for (std::size_t c = 0; c < cells.columns(); ++c) {
        const StatementCell cell = cells.at(row, c);
        if (cell.begin == cell.end) continue;
        span.begin = std::min(span.begin, cell.begin);
        span.end = std::max(span.end, cell.end);
    }
    return span;
}

// The kept rows' texts from `from` into a new buffer, and their cells moved
// to where each row's text now lies.
template <class Buffer>
Buffer copyRows(const Buffer& from, const CellExtents& cells, std::span<const std::size_t> rows, CellExtents& out) {
    std::size_t size = 0;
    for (const std::size_t row : rows) {
        const RowSpan span = spanOf(cells, row);
        if (!span.empty()) size += span.end - span.begin;
    }
    if (size > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    Buffer text(size);
    std::vector<StatementCell> values(cells.columns());
    out.reserve(rows.size());
    std::uint32_t at = 0;
    for (const std::size_t row : rows) {
        const RowSpan span = spanOf(cells, row);
        if (!span.empty()) {
            std::memcpy(text.data() + at, from.data() + span.begin, (span.end - span.begin) * sizeof(*text.data()));
        }
        for (std::size_t c = 0; c < cells.columns(); ++c) {
            const StatementCell cell = cells.at(row, c);
            values[c] = cell.begin == cell.end ? StatementCell{at, at}
                                               : StatementCell{cell.begin - span.begin + at, cell.end - span.begin + at};
        }
        out.addRow(values.data(), values.size());
        if (!span.empty()) at += span.end - span.begin;
    }
    text.setSize(size);
    return text;
}

}  // namespace

StatementTable StatementTable::selectRows(std::span<const std::size_t> rows) const {
    CellExtents cells(cells_.columns());
    if (holdsBytes_) {
        StatementBytes bytes = copyRows(bytes_, cells_, rows, cells);
        return StatementTable(names_, std::move(bytes), ascii_, std::move(cells));
    }
    StatementText text = copyRows(text_, cells_, rows, cells);
    return StatementTable(names_, std::move(text), std::move(cells));
}

}  // namespace brevantor::statement
