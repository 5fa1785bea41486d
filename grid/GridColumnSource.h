// Read-only cell texts that a grid shows without copying them: the loaded
// statement file, for instance, so that a million-row file appears at once.
// Columns and rows are 0-based positions of the source; the grid shows source
// column p as grid column p + 1 and source row r as grid row r + 1.
#pragma once

#include <QString>

namespace brevantor::grid {

class GridColumnSource {
public:
    virtual ~GridColumnSource() = default;
    virtual int columnCount() const = 0;
    virtual int rowCount() const = 0;
    // The text of a cell; a null value shows as "".
    virtual QString text(int column, int row) const = 0;
};

}  // namespace brevantor::grid
