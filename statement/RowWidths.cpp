// The expected width of a file's rows and the rows wider than it.
#include "statement/RowWidths.h"

#include <algorithm>
#include <map>

namespace brevantor::statement {

void RowWidths::append(const RowWidths& later) {
    if (!header_ && rows_ == 0) header_ = later.header_;
    for (const Run& run : later.runs_) {
        if (run.fields == last_) continue;  // one run across the seam
        runs_.push_back({rows_ + run.firstRow, run.fields});
        last_ = run.fields;
    }
    rows_ += later.rows_;
}

long long RowWidths::expectedWidth(int columns) const {
    if (header_) return std::min<long long>(*header_, columns);
    if (runs_.empty()) return columns;
    std::map<long long, std::size_t> rowsOfWidth;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].firstRow : rows_;
        rowsOfWidth[runs_[i].fields] += end - runs_[i].firstRow;
    }
    // Ascending widths: a later width replaces when as many rows have it, so
    // a tie goes to the wider (of a line and a shorter summary line after
    // it, the shorter is the odd one).
    long long modal = 0;
    std::size_t most = 0;
    for (const auto& [fields, rows] : rowsOfWidth)
        if (rows >= most) {
            modal = fields;
            most = rows;
        }
    return std::min<long long>(modal, columns);
}

std::vector<RaggedRow> RowWidths::rowsWiderThan(long long width) const {
    std::vector<RaggedRow> wider;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].fields <= width) continue;
        const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].firstRow : rows_;
        for (std::size_t row = runs_[i].firstRow; row < end; ++row) wider.push_back({row, runs_[i].fields});
    }
    return wider;
}

}  // namespace brevantor::statement
