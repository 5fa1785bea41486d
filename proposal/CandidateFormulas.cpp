// Building the field formulas and the condition candidates from the plan.
#include "proposal/detail/CandidateFormulas.h"

#include "formula/BuiltinFunctions.h"
#include "proposal/detail/FormulaTexts.h"

#include <algorithm>

namespace brevantor::proposal {

namespace {

// Turns a finished column plan into formula texts: one per target field, and a list of row
// conditions meant to pick out the statement lines. The field formulas follow the plan alone, and
// a field without a usable column keeps an empty text. The conditions also look at the sampled
// rows, to learn which marks the dates share. The formulas mirror what readRow does with the same
// plan, so the two should be changed together.
std::u16string iif(const std::u16string& test, const std::u16string& yes, const std::u16string& no) {
    return u"iif(" + test + u"," + yes + u"," + no + u")";
}

// Fills debit and credit together, or neither when the model is None. For the Signed and Flag
// models the side not concerned gets '0' instead of an empty text.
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
        // Each side tests for its own flag instead of taking "not out" as in, so a row whose flag
        // is neither text gives '0' on both sides.
        f[kDebit] = iif(flag + u"=" + quoted(a.outFlag), amount, u"'0'");
        f[kCredit] = iif(flag + u"=" + quoted(a.inFlag), amount, u"'0'");
        return;
    }
    }
}

}  // namespace

std::array<std::u16string, kFieldCount> fieldFormulas(const ColumnPlan& plan) {
    std::array<std::u16string, kFieldCount> f;
    // While more than one form still fits, the date stays without a formula, as a guess could swap
    // day and month.
    if (plan.dateColumn >= 0 && plan.dateForm && plan.dateFormDecided)
        f[kDate] = dateFormula(plan.dateColumn, *plan.dateForm);
    if (plan.summaryColumn >= 0) f[kSummary] = fieldName(plan.summaryColumn);
    if (plan.settleCombinedColumn >= 0) {
        const std::u16string t = trimmedField(plan.settleCombinedColumn);
        // For "支票-5" the separator is at 3, so the type is the first 2 characters and the number
        // starts at 4. Without a separator the type is the whole text, and the number starts one
        // past the end and is empty. This agrees with splitSettlement.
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
    // Unlike the date formula, the conditions do not need the form to be decided: day and month
    // order does not matter to them, only the marks between.
    if (plan.dateColumn < 0 || !plan.dateForm) return candidates;
    const std::u16string t = trimmedField(plan.dateColumn);
    // The marks every statement line's date has at the same place (the "-"
    // of 2023-05-02, the 年 of 2023年): never its digits or its letters, so
    // that the condition holds for the bank's files of other days and years.
    std::vector<std::u16string> dates;
    for (const auto& row : sample.cells) {
        const std::u16string_view cell =
            plan.dateColumn < static_cast<int>(row.size()) ? std::u16string_view(row[plan.dateColumn]) : u"";
        if (readDateAs(cell, *plan.dateForm)) dates.emplace_back(formula::builtinTrim(cell));
    }
    const auto isMark = [](char16_t c) {
        return !(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z');
    };
    std::u16string marks, expected;
    if (!dates.empty()) {
        // The shortest date bounds the positions compared, so that d[i] is in range for each of
        // them.
        std::size_t shortest = dates.front().size();
        for (const auto& d : dates) shortest = std::min(shortest, d.size());
        for (std::size_t i = 0; i < shortest && expected.size() < 3; ++i) {
            const char16_t c = dates.front()[i];
            // With "2023-5-2" beside "2023-10-12" only the first dash counts: at the place of the
            // second, the longer text has a digit. Three marks at most are taken.
            if (isMark(c) && std::all_of(dates.begin(), dates.end(), [&](const auto& d) { return d[i] == c; })) {
                marks += u"&mid(" + t + u"," + fieldName(static_cast<int>(i) + 1).substr(1) + u",1)";
                expected += c;
            }
        }
    }
    // The date starts with a digit (and is not empty).
    const std::u16string digitFirst = u"cstr(instr(1,'0123456789',left(" + t + u"&'x',1))>0)";
    // For dates like 2023-05-02 the joined text is compared with "True--", so one comparison
    // checks the digit and both dashes.
    if (!expected.empty()) candidates.push_back(digitFirst + marks + u"=" + quoted(u"True" + expected));
    // Each piece of marks begins with "&", so the first one is cut off when nothing stands before
    // it.
    if (!expected.empty()) candidates.push_back(marks.substr(1) + u"=" + quoted(expected));
    candidates.push_back(digitFirst + u"='True'");
    const DateForm& form = *plan.dateForm;
    if (form.shape != DateShape::EightDigits)
        candidates.push_back(u"instr(1," + t + u"," + quoted(std::u16string(1, form.separator)) + u")>0");
    // The same with an amount written, for files whose dated rows include
    // an opening or closing balance without one.
    std::u16string amountWritten;
    const AmountPlan& a = plan.amounts;
    if (a.model == AmountModel::TwoColumns)
        amountWritten = trimmedField(a.debitColumn) + u"&" + trimmedField(a.creditColumn) + u"<>''";
    else if (a.model == AmountModel::Signed || a.model == AmountModel::Flag)
        amountWritten = trimmedField(a.amountColumn) + u"<>''";
    if (!amountWritten.empty()) {
        // The count is fixed before the loop because the loop appends to the same list. Only the
        // first two conditions get a variant, or the single one if there is no more.
        const std::size_t dated = std::min<std::size_t>(candidates.size(), 2);
        for (std::size_t c = 0; c < dated; ++c)
            candidates.push_back(u"cstr(" + candidates[c] + u")&cstr(" + amountWritten + u")='TrueTrue'");
    }
    return candidates;
}

}  // namespace brevantor::proposal
