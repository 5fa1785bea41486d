// What a double-click on an entry of the formula editor's function list or
// field list does to the formula box: the entry replaces the selection, or is
// put in at the caret. Plain logic over the box's text, caret and selection.
#pragma once

#include <QString>
#include <QStringList>

namespace brevantor::schemes {

/// The 29 entries of the function and operator list, in order; a double-click
/// inserts an entry's text exactly, placeholders included.
const QStringList& functionListEntries();

/// The formula box as the insertion sees it: its text, the start of the
/// selection (the caret when nothing is selected) and the selection's length.
struct FormulaBoxState {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
    friend bool operator==(const FormulaBoxState&, const FormulaBoxState&) = default;
};

enum class InsertionSource { FunctionList, FieldList };

/// The box after entry was inserted. A selection is replaced and the caret
/// follows the inserted text. Without one the entry goes in at the caret and
/// the whole text is set anew, which puts the caret at 0; an entry from the
/// function list sets it back to where it was. (The function list then moves
/// the focus to the box, which selects the whole text.)
FormulaBoxState insertListEntry(const FormulaBoxState& box, const QString& entry, InsertionSource source);

}  // namespace brevantor::schemes
