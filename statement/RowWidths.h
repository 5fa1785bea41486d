// The field counts of a delimited file's rows, and from them the width its
// rows are expected to have: the header line's width when the file has one,
// else the width most of its rows have. A row wider than that is ragged, its
// extra fields shifting what the columns hold (an amount written 1,234.50
// without quotes is two fields). The column count the file is read with is
// the widest line's, so it cannot be the measure: no line is wider than it.
//
// The counts are held as runs of rows of one width, which for a bank file is
// a handful however long the file: a row costs one comparison.
#pragma once

#include "statement/RaggedRow.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace brevantor::statement {

class RowWidths {
public:
    /// The next row has `fields` fields.
    void addRow(long long fields) {
        if (fields != last_) [[unlikely]] {
            runs_.push_back({rows_, fields});
            last_ = fields;
        }
        ++rows_;
    }
    /// The file's header line has `fields` fields (it is no row).
    void setHeader(long long fields) { header_ = fields; }
    /// The rows of `later` follow this one's; its header counts when this
    /// one has none.
    void append(const RowWidths& later);

    std::size_t rows() const { return rows_; }
    /// The header's width, when the file has one.
    std::optional<long long> header() const { return header_; }

    /// The width a row is expected to have, read with `columns` columns: the
    /// header's width, else the most frequent width (the wider of two as
    /// frequent), never more than the columns (fields beyond them are not
    /// read); the columns when there is no row.
    long long expectedWidth(int columns) const;
    /// The rows wider than `width`, in row order.
    std::vector<RaggedRow> rowsWiderThan(long long width) const;

private:
    struct Run {
        std::size_t firstRow;
        long long fields;
    };
    std::vector<Run> runs_;
    long long last_ = -1;  // the width of the last run (no row has -1 fields)
    std::size_t rows_ = 0;
    std::optional<long long> header_;
};

}  // namespace brevantor::statement
