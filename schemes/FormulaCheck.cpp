// Length refusals and the first-row check of a formula.
#include "schemes/detail/FormulaCheck.h"

#include "core/TextViews.h"
#include "statement/StatementRow.h"

#include "statement/StatementTable.h"

namespace brevantor::schemes {

// Screens a formula in two stages, as OK in the editor does: first by its text alone, then by
// evaluating it on one row of data. A refusal carries the message to show, while nullopt lets the
// text go on to evaluation.
std::optional<QString> formulaLengthRefusal(const QString& trimmedFormula) {
    if (trimmedFormula.isEmpty()) return QStringLiteral("没有输入公式！");
    // size() counts UTF-16 units, and each is charged two bytes, ASCII included: 100 letters count
    // as 200.
    if (trimmedFormula.size() * 2 > kMaxFormulaBytes) return QStringLiteral("公式长度不能超过255字节！");
    return std::nullopt;
}

formula::FormulaResult CheckFormula(const QString& formula, statement::StatementTable* table,
                                    formula::FormulaEvaluator& evaluator) {
    if (!table) return formula::FormulaResult::failure(u"没有打开文件，无法检查公式!");
    if (table->rowCount() == 0) return formula::FormulaResult::failure(u"文件中没有任何数据，无法检查公式!");
    // This moves the table's own cursor, so the caller's current row is not kept.
    table->moveFirst();
    const statement::StatementRow row(*table, table->currentRow());
    return evaluator.EvaluateFormula(core::u16View(formula), row);
}

}  // namespace brevantor::schemes
