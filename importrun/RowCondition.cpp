// A scheme's row condition over blocks of statement rows; see
// RowCondition.h.
#include "importrun/detail/RowCondition.h"

#include "core/RowCondition.h"
#include "core/TextViews.h"
#include "core/VariantConversions.h"
#include "formula/CompiledOperations.h"
#include "importrun/FailedFormulaMarks.h"
#include "importrun/RowConditionFailure.h"
#include "importrun/detail/BulkEvaluation.h"
#include "importrun/detail/ResultText.h"

#include <span>

namespace brevantor::importrun {

namespace {

// A value shown in a refusal is cut, as in a failed formula's note.
constexpr std::size_t kShownValue = 60;

// Finds a scheme's row condition among its records, compiles it once, and then lets only the
// statement rows for which it holds become result lines. Each block of rows is evaluated as a
// whole, sorted into kept and left-out rows, and the kept ones go to the ResultComputation. A row
// whose value is an error or no truth value ends the block with a RowConditionFailure, thrown
// after the rows kept before it have been added.
QString conditionCaption() { return core::qText(core::kRowConditionCaption); }

// The fields the condition read on a row, as a failed formula's note names
// them.
std::vector<FormulaFieldValue> fieldsRead(const formula::CompiledFormula& condition,
                                          const statement::StatementTable& table, std::size_t row) {
    std::vector<FormulaFieldValue> fields;
    for (const int column : condition.columnsRead()) {
        std::optional<std::u16string> value = table.value(row, column);
        // A longer value keeps its first 60 code units and gains "…", so 75 units become 61; a
        // missing value stays nullopt.
        if (value && value->size() > kShownValue) *value = value->substr(0, kShownValue) + u"…";
        fields.push_back({QStringLiteral("f%1").arg(column), std::move(value)});
    }
    return fields;
}

}  // namespace

// Walks the whole record set and leaves it at its end. With several matching records the last one
// wins; with none the result is empty, which counts as no condition.
QString rowConditionFormula(core::RecordSet& schemeRecords, const QString& schemeName) {
    QString condition;
    const QString caption = conditionCaption();
    for (schemeRecords.moveFirst(); !schemeRecords.atEnd(); schemeRecords.moveNext())
        if (core::textOf(schemeRecords.field(QStringLiteral("FDesignname"))) == schemeName &&
            core::textOf(schemeRecords.field(QStringLiteral("FColumnName"))) == caption)
            condition = core::textOf(schemeRecords.field(QStringLiteral("FFormula")));
    return condition;
}

bool hasRowCondition(core::RecordSet& schemeRecords, const QString& schemeName) {
    return !isBlankFormula(rowConditionFormula(schemeRecords, schemeName).toStdU16String());
}

// A blank formula leaves compiled_ empty, and addKeptLines then passes every row on.
RowCondition::RowCondition(core::RecordSet& schemeRecords, const QString& schemeName, int columnCount) {
    const std::u16string text = rowConditionFormula(schemeRecords, schemeName).toStdU16String();
    if (!isBlankFormula(text)) compiled_ = formula::CompiledFormula::compile(text, columnCount);
}

// Returns how many lines were added, which can be fewer than count; kept rows take consecutive
// lines from firstLine, without gaps for those left out.
std::size_t RowCondition::addKeptLines(ResultComputation& computation, const statement::StatementTable& table,
                                       std::size_t first, std::size_t count, int firstLine, std::size_t rowBase,
                                       unsigned threads) {
    if (!compiled_) {
        computation.addLines(table, first, count, firstLine, threads);
        return count;
    }
    const formula::CompiledFormula* const formulas[] = {&*compiled_};
    evaluateColumns(formulas, table, first, count, std::span<formula::CompiledColumn>(&values_, 1), threads);

    kept_.clear();
    std::optional<RowConditionFailure> failure;
    for (std::size_t i = 0; i < count && !failure; ++i) {
        const std::size_t row = first + i;
        const formula::CompiledValue& value = values_.cells[i];
        // Cells are counted from the start of the block, table rows from the start of the table,
        // and the number shown to the user from 1 after rowBase: with first 100, i 4 and rowBase
        // 2, cell 4 is row 104 and number 107.
        const std::size_t number = rowBase + row + 1;
        const QString refused = QStringLiteral("第 %1 行不能判断是不是对账单数据：").arg(number);
        if (value.kind == formula::ValueKind::Error) {
            // The evaluator's own message, when it has one, says why.
            QString message = refused + failedFormulaNote(conditionCaption(), fieldsRead(*compiled_, table, row));
            if (!values_.message(i).empty())
                message += QStringLiteral("（%1）").arg(QString::fromStdU16String(std::u16string(values_.message(i))));
            failure.emplace(number, (message + QStringLiteral("！")).toStdString());
            break;
        }
        const std::optional<bool> holds = formula::compiled::toBoolean(value);
        if (!holds) {
            formula::TextArena arena(256);
            bool inArena = false;
            const std::u16string_view text = formula::compiled::textOf(value, arena, inArena);
            failure.emplace(number, (refused + QStringLiteral("此行的“%1”的值“%2”不是真或假！")
                                                   .arg(conditionCaption(),
                                                        QString::fromStdU16String(std::u16string(
                                                            text.substr(0, kShownValue)))))
                                        .toStdString());
            break;
        }
        // kept_ holds table rows for selectRows and is cleared for each block; leftOut_ holds
        // shown numbers and keeps growing across blocks.
        if (*holds)
            kept_.push_back(row);
        else
            leftOut_.push_back(number);
    }

    // When every row is kept the table is used directly, sparing the selection. A refused row is
    // never in kept_, so a failure always takes the other branch.
    if (kept_.size() == count) {
        computation.addLines(table, first, count, firstLine, threads);
    } else {
        const statement::StatementTable kept = table.selectRows(kept_);
        computation.addLines(kept, 0, kept.rowCount(), firstLine, threads);
    }
    // Thrown only now, so that the lines before the refused row are already in the computation.
    if (failure) throw *failure;
    return kept_.size();
}

}  // namespace brevantor::importrun
