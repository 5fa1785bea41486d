// The note and the totals line of result lines whose formula failed.
#include "importrun/FailedFormulaMarks.h"

#include <QStringList>

namespace brevantor::importrun {

// Starts with the sentence naming the caption and returns it alone when the formula read no
// fields. Otherwise each field adds one part, in the order given, and the parts are joined after a
// colon.
QString failedFormulaNote(const QString& fieldCaption, std::span<const FormulaFieldValue> fields) {
    QString note = QStringLiteral("此行的“%1”公式计算失败").arg(fieldCaption);
    if (fields.empty()) return note;
    QStringList values;
    for (const FormulaFieldValue& field : fields)
        values.append(field.value ? QStringLiteral("%1 为“%2”").arg(field.name, QString::fromStdU16String(*field.value))
                                  : QStringLiteral("%1 为空").arg(field.name));
    return note + QStringLiteral("：") + values.join(QStringLiteral("，"));
}

QString totalsLineWithFailedLines(const QString& totalsLine, std::size_t failedLines) {
    if (failedLines == 0) return totalsLine;
    // The arg call applies to the literal alone, so a percent sign in totalsLine is never taken
    // for a placeholder.
    return totalsLine + QStringLiteral("    其中 %1 行的公式计算失败").arg(failedLines);
}

}  // namespace brevantor::importrun
