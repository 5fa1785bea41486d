// One row of a statement file wider than its rows are expected to be.
#pragma once

#include <cstddef>

namespace brevantor::statement {

/// A row with more fields than the file's rows are expected to have
/// (RowWidths): its fields beyond that do not belong to the columns they
/// fill, or are not read at all. Rows with fewer fields are not ragged (the
/// missing values are null).
struct RaggedRow {
    std::size_t row = 0;    ///< 0-based, as the table counts its rows
    long long fields = 0;   ///< the fields the line has
};

}  // namespace brevantor::statement
