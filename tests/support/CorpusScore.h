// Scoring a proposal of a corpus layout as the import would read it: the
// proposed formulas through the result computation into the result grid,
// the rows the condition leaves out (decided by the reference evaluator)
// taken out, and the grid's texts compared with the true values of every
// line. A field the proposal names unsure and leaves empty is not wrong; any
// other difference is, and so is a line lost or a row taken in as a line
// without the condition named unsure.
#pragma once

#include "LayoutCorpus.h"

#include "core/RecordSet.h"
#include "formula/FormulaEvaluator.h"
#include "grid/GridModel.h"
#include "importrun/ComputeResults.h"
#include "importrun/ResultGrid.h"
#include "proposal/SchemeProposal.h"
#include "statement/StatementReader.h"
#include "statement/StatementRow.h"
#include "textforms/Utf.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string>

namespace brevantor::testing {

struct LayoutScore {
    std::size_t wrong = 0;          // values that differ from the truth, lines lost or added
    bool exact = false;             // every value of every line as true
    std::array<bool, 6> fieldRight{};  // each field right on every line
    std::string firstWrong;         // the first wrong value, for the message
    proposal::SchemeProposal proposal;
};

inline bool isUnsure(const proposal::SchemeProposal& p, std::u16string_view field) {
    return std::any_of(p.unsure.begin(), p.unsure.end(), [&](const auto& u) { return u.field == field; });
}

inline core::RecordSet schemeRows(const proposal::SchemeProposal& p) {
    core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
    for (int f = 0; f < proposal::kFieldCount; ++f)
        rows.appendRow({core::Variant::int32(f + 1), core::Variant::text("proposed"),
                        core::Variant::text(QString::fromStdU16String(std::u16string(proposal::fieldNameOf(f)))),
                        core::Variant::text(QString::fromStdU16String(p.formulas[static_cast<std::size_t>(f)]))});
    return rows;
}

inline LayoutScore scoreLayout(const CorpusLayout& layout) {
    LayoutScore score;
    score.proposal = proposal::proposeScheme(layout.bytes, "corpus.txt");
    const proposal::SchemeProposal& p = score.proposal;
    statement::StatementTable table =
        statement::readStatementBytes(layout.bytes, proposal::layoutOf(p.options), "corpus.txt");
    grid::GridModel grid;
    importrun::setupResultGrid(grid);
    core::RecordSet rows = schemeRows(p);
    importrun::ComputeResults(rows, "proposed", table, grid);

    std::vector<int> lines;  // grid rows of the result lines
    statement::StatementRow row(table, 0);
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        row.setRow(r);
        bool kept = true;
        if (!p.condition.empty()) {
            const formula::FormulaResult result = formula::EvaluateFormula(p.condition, row);
            kept = !result.failed() && result.value.kind() == formula::ValueKind::Boolean && result.value.asBoolean();
        }
        if (kept) lines.push_back(static_cast<int>(r) + 1);
    }
    const bool conditionUnsure = isUnsure(p, u"行条件");
    if (lines.size() != layout.lines.size()) {
        // Lines lost, or rows that are no lines taken in without a word.
        if (!conditionUnsure) {
            score.wrong += std::max(lines.size(), layout.lines.size()) - std::min(lines.size(), layout.lines.size());
            score.firstWrong = "lines: " + std::to_string(lines.size()) + " for " + std::to_string(layout.lines.size());
        }
        return score;
    }
    bool exact = true;
    score.fieldRight.fill(true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TrueLine& t = layout.lines[i];
        const std::array truth{t.date, t.summary, t.settleType, t.settleNumber, t.debit, t.credit};
        static_assert(std::tuple_size_v<decltype(truth)> == proposal::kFieldCount, "one true text per target field");
        // The grid's columns: 日期, 摘要, 结算方式, 结算号, 借方金额, 贷方金额.
        for (int f = 0; f < proposal::kFieldCount; ++f) {
            const std::string shown = grid.cellText(f + 1, lines[i]).toStdString();
            if (shown == truth[f]) continue;
            exact = false;
            score.fieldRight[static_cast<std::size_t>(f)] = false;
            if (isUnsure(p, proposal::fieldNameOf(f)) && p.formulas[static_cast<std::size_t>(f)].empty()) continue;
            if (score.firstWrong.empty())
                score.firstWrong = "line " + std::to_string(i + 1) + " " +
                                   textforms::toUtf8(proposal::fieldNameOf(f)) + ": \"" + shown + "\" for \"" +
                                   truth[f] + "\"";
            ++score.wrong;
        }
    }
    score.exact = exact;
    return score;
}

}  // namespace brevantor::testing
