// The proposal: options sniffed, the table read once, roles planned on a
// sample, every candidate formula checked on every row.
#include "proposal/SchemeProposal.h"

#include "proposal/detail/CandidateFormulas.h"
#include "proposal/detail/EveryRowCheck.h"
#include "proposal/detail/LayoutSniff.h"
#include "statement/StatementReader.h"

#include <algorithm>

namespace brevantor::proposal {

namespace {

// Builds a scheme proposal in one pass from bytes to result: sniffed options give the layout, the
// layout gives the table, and the table's first rows give the column plan. Formulas and conditions
// derived from that plan are then checked against the full table. What fails is cleared and turned
// into a reason for the user, so the later steps work only on the outcome of the check.
std::u16string rowNumberText(std::size_t row) {
    std::u16string text;
    for (char c : std::to_string(row)) text += static_cast<char16_t>(c);
    return text;
}

// Without a header line each column still gets an empty header, so headers and cells keep the same
// column indexes. A cell without a value becomes an empty text.
RowSample sampleOf(const statement::StatementTable& table, bool header) {
    RowSample sample;
    for (int c = 0; c < table.columnCount(); ++c) sample.headers.push_back(header ? table.columnName(c) : u"");
    const std::size_t rows = std::min(table.rowCount(), kSampleRows);
    sample.cells.resize(rows);
    for (std::size_t r = 0; r < rows; ++r)
        for (int c = 0; c < table.columnCount(); ++c) sample.cells[r].push_back(table.value(r, c).value_or(u""));
    return sample;
}

}  // namespace

SchemeProposal proposeScheme(std::string_view bytes, const std::string& label) {
    SchemeProposal proposal;
    proposal.options = sniffLayout(bytes);
    const statement::StatementTable table = statement::readStatementBytes(bytes, layoutOf(proposal.options), label);
    const RowSample sample = sampleOf(table, proposal.options.header);
    const ColumnPlan plan = planColumns(sample);

    std::array<std::u16string, kFieldCount> formulas = fieldFormulas(plan);
    // The best condition candidate is checked with the fields; the others
    // only when it is needed and fails.
    const std::vector<std::u16string> conditions = conditionCandidates(plan, sample);
    const std::vector<std::u16string> firstCondition(conditions.begin(),
                                                     conditions.begin() + std::min<std::size_t>(conditions.size(), 1));
    CheckOutcome outcome = checkEveryRow(table, plan, formulas, firstCondition);
    // A condition is needed only when some rows are no statement lines. The second run passes no
    // field formulas, so only its condition results are taken over; the field results of the first
    // run must stay.
    if (!outcome.leftOut.empty() && conditions.size() > 1 &&
        (firstCondition.empty() || outcome.conditionFirstWrong.front() != 0)) {
        const CheckOutcome others = checkEveryRow(table, plan, {}, conditions);
        outcome.conditionFirstWrong = others.conditionFirstWrong;
    }

    proposal.unsure = plan.unsure;
    for (int f = 0; f < kFieldCount; ++f) {
        if (!outcome.firstWrong[f]) continue;
        formulas[f].clear();
        proposal.unsure.push_back({std::u16string(fieldNameOf(f)),
                                   u"公式在第" + rowNumberText(outcome.firstWrong[f]) + u"行读出的值与文件不符"});
    }
    proposal.formulas = formulas;
    if (!outcome.leftOut.empty()) {
        // Candidates come best first, so the first one without a wrong row wins. The results run
        // parallel to conditions, whether one candidate or all were checked, so c is valid in
        // both. If none holds, the condition stays empty and leftOut is not filled.
        for (std::size_t c = 0; c < outcome.conditionFirstWrong.size(); ++c)
            if (!outcome.conditionFirstWrong[c]) {
                proposal.condition = conditions[c];
                break;
            }
        if (proposal.condition.empty())
            proposal.unsure.push_back({u"行条件", u"找不到只对对账单数据行成立的条件"});
        else
            proposal.leftOut = outcome.leftOut;
    }
    for (const ColumnRole& role : plan.roles)
        proposal.columns.push_back(
            {role.column, proposal.options.header ? table.columnName(role.column) : u"", role.role});
    // The unsure fields in the order of the six fields, the condition last.
    std::stable_sort(proposal.unsure.begin(), proposal.unsure.end(), [](const auto& a, const auto& b) {
        const auto order = [](const std::u16string& field) {
            for (int f = 0; f < kFieldCount; ++f)
                if (fieldNameOf(f) == field) return f;
            return int(kFieldCount);
        };
        return order(a.field) < order(b.field);
    });
    return proposal;
}

int filledFormulas(const SchemeProposal& proposal) {
    int filled = 0;
    for (const auto& formula : proposal.formulas) filled += !formula.empty();
    return filled;
}

}  // namespace brevantor::proposal
