// Insertion of list entries into the formula box.
#include "schemes/FormulaInsertion.h"

#include <algorithm>

namespace brevantor::schemes {

// Supplies the function list's entries and computes how inserting one changes the box's text and
// caret. insertListEntry works on values alone: it leaves the given state untouched and returns a
// new one, which the caller must write back to the widget.
const QStringList& functionListEntries() {
    static const QStringList entries = {
        QStringLiteral("Mid('',start,len)"),
        QStringLiteral("Left('',len)"),
        QStringLiteral("Right('',len)"),
        QStringLiteral("Trim('')"),
        QStringLiteral("LTrim('')"),
        QStringLiteral("RTrim('')"),
        QStringLiteral("Len('')"),
        QStringLiteral("InStr(start,motherstring,string2)"),
        QStringLiteral("IIF(Expression,Truepart,Falsepart)"),
        QStringLiteral("CLng(Expression)"),
        QStringLiteral("CDbl(Expression)"),
        QStringLiteral("CStr(Expression)"),
        QStringLiteral("CBool(Expression)"),
        QStringLiteral("CDate(Expression)"),
        QStringLiteral("+"),
        QStringLiteral("-"),
        QStringLiteral("*"),
        QStringLiteral("/"),
        QStringLiteral(">"),
        QStringLiteral(">="),
        QStringLiteral("<"),
        QStringLiteral("<="),
        QStringLiteral("="),
        QStringLiteral("<>"),
        QStringLiteral("&"),
        QStringLiteral(","),
        QStringLiteral("''"),
        QStringLiteral("("),
        QStringLiteral(")"),
    };
    return entries;
}

FormulaBoxState insertListEntry(const FormulaBoxState& box, const QString& entry, InsertionSource source) {
    const int length = static_cast<int>(box.text.size());
    // The start is clamped first so that length - start can't go negative below. In a text of 5
    // characters, start 9 becomes 5 and a selection of 3 becomes 0, so the entry is appended.
    const int start = std::clamp(box.selectionStart, 0, length);
    const int selected = std::clamp(box.selectionLength, 0, length - start);
    FormulaBoxState after;
    if (selected > 0) {
        // With "F0+F1", start 3, length 2 and entry "F2", this gives "F0+F2" and the caret at 5.
        after.text = box.text.left(start) + entry + box.text.mid(start + selected);
        after.selectionStart = start + static_cast<int>(entry.size());
        return after;
    }
    after.text = box.text.left(start) + entry + box.text.mid(start);
    // For a function the caret lands before the inserted text, not behind it; selectionLength
    // keeps its default of 0.
    after.selectionStart = source == InsertionSource::FunctionList ? start : 0;
    return after;
}

}  // namespace brevantor::schemes
