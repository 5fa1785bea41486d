// The read-only record set the suite's services return: named fields, rows
// of Variant values, and a cursor. Callers read the row count, move to the
// first and the next row, test for the end, read a field of the current row
// by name, sort by one field and find a row by "Field=value".
#pragma once

#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace brevantor::core {

class RecordSet {
public:
    using Row = std::vector<Variant>;

    RecordSet() = default;
    explicit RecordSet(QStringList fieldNames);

    // Builds the set; every row has one value per field (checked).
    void appendRow(Row row);
    void reserve(std::size_t rows) { rows_.reserve(rows); }

    const QStringList& fieldNames() const { return fieldNames_; }
    std::size_t rowCount() const { return rows_.size(); }

    void moveFirst() { position_ = 0; }
    void moveNext();
    // True when the cursor is past the last row (at once for an empty set).
    bool atEnd() const { return position_ >= rows_.size(); }
    std::size_t position() const { return position_; }

    // The value of field name in the current row. Fails with error 3265 for
    // an unknown field and 3021 when there is no current row.
    const Variant& field(const QString& name) const;

    // Sorts the rows ascending by one field (stable: rows with equal values
    // keep their order) and moves to the first row. Nulls come first, whole
    // numbers, doubles and currency compare as numbers, texts exactly.
    void sort(const QString& fieldName);

    // Moves, from the current row on, to the first row matching criterion
    // "Field=value" (value a number or a text, optionally in single quotes);
    // past the end when none does. True when a row was found.
    bool find(const QString& criterion);

private:
    int fieldIndex(const QString& name) const;

    QStringList fieldNames_;
    std::vector<Row> rows_;
    std::size_t position_ = 0;
};

}  // namespace brevantor::core
