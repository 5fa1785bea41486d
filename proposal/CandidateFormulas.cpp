// Building the field formulas and the condition candidates from the plan.
#include "proposal/CandidateFormulas.h"

#include "proposal/FormulaTexts.h"

#include <algorithm>

namespace brevantor::proposal {

namespace {

std::u16string iif(const std::u16string& test, const std::u16string& yes, const std::u16string& no) {
    return u"iif(" + test + u"," + yes + u"," + no + u")";
}

void amountFormulasOf(const AmountPlan& a, std::array<std::u16string, kFieldCount>& f) {
    switch (a.model) {
    case AmountModel::None: return;
    case AmountModel::TwoColumns:
        f[kDebit] = readableAmount(trimmedField(a.debitColumn), a.mark);
        f[kCredit] = readableAmount(trimmedField(a.creditColumn), a.mark);
        return;
    case AmountModel::Signed: {
        const AmountFormulas m =
            amountFormulas(trimmedField(a.amountColumn), a.mark, a.outMark, a.debitSuffix, a.creditSuffix);
        f[kDebit] = iif(m.out, m.outAmount, u"'0'");
        f[kCredit] = iif(m.out, u"'0'", m.inAmount);
        return;
    }
    case AmountModel::Flag: {
        const std::u16string amount = readableAmount(trimmedField(a.amountColumn), a.mark);
        const std::u16string flag = trimmedField(a.flagColumn);
        f[kDebit] = iif(flag + u"=" + quoted(a.outFlag), amount, u"'0'");
        f[kCredit] = iif(flag + u"=" + quoted(a.inFlag), amount, u"'0'");
        return;
    }
    }
}

}  // namespace

std::array<std::u16string, kFieldCount> fieldFormulas(const ColumnPlan& plan) {
    std::array<std::u16string, kFieldCount> f;
    if (plan.dateColumn >= 0 && plan.dateForm && plan.dateFormDecided)
        f[kDate] = dateFormula(plan.dateColumn, *plan.dateForm);
    if (plan.summaryColumn >= 0) f[kSummary] = fieldName(plan.summaryColumn);
    if (plan.settleCombinedColumn >= 0) {
        const std::u16string t = trimmedField(plan.settleCombinedColumn);
        const std::u16string at = u"instr(1," + t + u"," + quoted(std::u16string(1, plan.settleSeparator)) + u")";
        f[kSettleType] = u"trim(left(" + t + u"," + iif(at + u">0", at + u"-1", u"len(" + t + u")") + u"))";
        f[kSettleNumber] = u"trim(mid(" + t + u"," + iif(at + u">0", at + u"+1", u"len(" + t + u")+1") + u",255))";
    } else {
        if (plan.settleTypeColumn >= 0) f[kSettleType] = trimmedField(plan.settleTypeColumn);
        if (plan.settleNumberColumn >= 0) f[kSettleNumber] = trimmedField(plan.settleNumberColumn);
    }
    amountFormulasOf(plan.amounts, f);
    return f;
}

std::vector<std::u16string> conditionCandidates(const ColumnPlan& plan, const RowSample& sample) {
    std::vector<std::u16string> candidates;
    if (plan.dateColumn < 0 || !plan.dateForm) return candidates;
    const std::u16string t = trimmedField(plan.dateColumn);
    // The characters every statement line's date has at the same place.
    std::vector<std::u16string> dates;
    for (const auto& row : sample.cells) {
        const std::u16string_view cell =
            plan.dateColumn < static_cast<int>(row.size()) ? std::u16string_view(row[plan.dateColumn]) : u"";
        if (readDateAs(cell, *plan.dateForm)) dates.emplace_back(trimBlanks(cell));
    }
    if (!dates.empty()) {
        std::size_t shortest = dates.front().size();
        for (const auto& d : dates) shortest = std::min(shortest, d.size());
        std::vector<std::size_t> marks, digits;
        for (std::size_t i = 0; i < shortest; ++i) {
            const char16_t c = dates.front()[i];
            if (std::all_of(dates.begin(), dates.end(), [&](const auto& d) { return d[i] == c; }))
                (c >= u'0' && c <= u'9' ? digits : marks).push_back(i);
        }
        std::vector<std::size_t> places(marks.begin(), marks.begin() + std::min<std::size_t>(marks.size(), 3));
        for (std::size_t i = 0; i < digits.size() && places.size() < 4; ++i) places.push_back(digits[i]);
        std::sort(places.begin(), places.end());
        if (!places.empty()) {
            std::u16string picked, expected;
            for (std::size_t p : places) {
                if (!picked.empty()) picked += u"&";
                picked += u"mid(" + t + u"," + fieldName(static_cast<int>(p) + 1).substr(1) + u",1)";
                expected += dates.front()[p];
            }
            candidates.push_back(picked + u"=" + quoted(expected));
        }
    }
    const DateForm& form = *plan.dateForm;
    if (form.shape != DateShape::EightDigits)
        candidates.push_back(u"instr(1," + t + u"," + quoted(std::u16string(1, form.separator)) + u")>0");
    if (form.shape == DateShape::EightDigits || form.shape == DateShape::YearFirst)
        candidates.push_back(u"len(" + t + u")>=8");
    return candidates;
}

}  // namespace brevantor::proposal
