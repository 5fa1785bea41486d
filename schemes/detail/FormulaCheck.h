// The formula editor's acceptance rules: the length refusals of its OK
// button, and CheckFormula, which evaluates a formula on the first row of
// the open statement file.
#pragma once

#include "formula/FormulaEvaluator.h"
#include "formula/FormulaResult.h"

#include <QString>

#include <optional>

namespace brevantor::statement {
class StatementTable;
}

namespace brevantor::schemes {

/// The longest formula the server keeps, in bytes of a 16-bit-unit text (two
/// bytes a character): 127 characters pass, 128 do not.
inline constexpr int kMaxFormulaBytes = 255;

/// Why OK refuses a trimmed formula before evaluating it: "没有输入公式！"
/// when it is empty, "公式长度不能超过255字节！" when it is longer than
/// kMaxFormulaBytes; nothing when it may be checked.
std::optional<QString> formulaLengthRefusal(const QString& trimmedFormula);

/// CheckFormula: without a table, the error marker and
/// "没有打开文件，无法检查公式!"; with a table of no rows, the error marker and
/// "文件中没有任何数据，无法检查公式!"; otherwise the table's cursor moves to its
/// first row and the formula is evaluated on it.
formula::FormulaResult CheckFormula(const QString& formula, statement::StatementTable* table,
                                    formula::FormulaEvaluator& evaluator);

}  // namespace brevantor::schemes
