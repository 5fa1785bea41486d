// Result lines on which a formula failed, as the import dialog shows them:
// each marked at the computation (a background of its own and a note naming
// the field whose formula failed and the values of the file's fields that
// formula read), and their count on the totals line. Such a line's cell
// holds its column's fallback, which the checks may refuse only at posting;
// the mark says so at once.
#pragma once

#include "grid/GridModel.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brevantor::importrun {

// The background of a line whose formula failed: light blue.
inline constexpr grid::GridColour kFailedFormulaColour = 0xFFE0C0;

// The kind of such a note among the result grid's row notes.
inline constexpr int kFailedFormulaNote = 2;

// One field the failed formula read: its name in the formula ("f2") and its
// value on the line (none for an empty field).
struct FormulaFieldValue {
    QString name;
    std::optional<std::u16string> value;
};

// The note of a line whose formula for `fieldCaption` failed:
// "此行的“借方金额”公式计算失败：f2 为“abc”" (the fields in the formula's order,
// "为空" for an empty field; without fields the note ends after "失败").
QString failedFormulaNote(const QString& fieldCaption, std::span<const FormulaFieldValue> fields);

// The totals line with the count of lines whose formula failed after it,
// when there are any.
QString totalsLineWithFailedLines(const QString& totalsLine, std::size_t failedLines);

}  // namespace brevantor::importrun
