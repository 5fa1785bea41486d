// Deciding the columns' roles from their contents, header words breaking
// ties, and reading a row by those roles.
#include "proposal/ColumnPlan.h"

#include "formula/BuiltinFunctions.h"

#include "proposal/detail/HeaderWords.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace brevantor::proposal {

namespace {

// Decides which sampled column holds the date, summary, settlement and amounts, and reads rows by
// that decision. The date comes first, because the rows it can read are the lines the settlement
// and amount steps judge by; columns given a role are then passed along as taken so that none is
// used twice. What cannot be settled is recorded as unsure with a reason instead of being guessed.
// A balance column, where there is one, can afterwards overturn the amount sides. Header ranks are
// better the lower they are, and this value stands for a header that does not name the role.
constexpr int kNoRank = 1000;

// A column beyond the header line has no name and gets kNoRank, so rows longer than the header are
// handled without a special case. The column must not be negative.
int rankOf(const RowSample& sample, int column, HeaderRole role) {
    if (column >= static_cast<int>(sample.headers.size())) return kNoRank;
    return headerRank(sample.headers[static_cast<std::size_t>(column)], role).value_or(kNoRank);
}

// Rows may differ in length, so the widest of the header and all rows counts; cellAt gives an
// empty text for the cells a short row lacks.
int columnCount(const RowSample& sample) {
    std::size_t n = sample.headers.size();
    for (const auto& row : sample.cells) n = std::max(n, row.size());
    return static_cast<int>(n);
}

std::u16string_view cellAt(const std::vector<std::u16string>& row, int column) {
    return column < static_cast<int>(row.size()) ? std::u16string_view(row[static_cast<std::size_t>(column)])
                                                 : std::u16string_view();
}

// True when two forms may differ only in which of day and month comes first. It serves to choose
// the message shown for an undecided date.
bool sameOrder(const DateForm& a, const DateForm& b) {
    const auto dayMonth = [](DateShape s) { return s == DateShape::DayMonthYear || s == DateShape::MonthDayYear; };
    return dayMonth(a.shape) && dayMonth(b.shape) && a.separator == b.separator;
}

// Counts for each column how many cells each date form reads, and takes the column whose best form
// reads the most. A tie goes to the better header and then to the column further left. All forms
// that tie for the best count in that column are kept, since together they show whether the form
// is decided.
void chooseDate(const RowSample& sample, ColumnPlan& plan) {
    const int columns = columnCount(sample);
    int bestCount = 0, bestRank = kNoRank;
    std::vector<DateForm> bestForms;
    for (int c = 0; c < columns; ++c) {
        std::vector<std::pair<DateForm, int>> counts;
        for (const auto& row : sample.cells) {
            // One cell can fit several forms: a day and a month both up to 12 can be read in
            // either order. Each form is counted on its own, and a single day above 12 puts the
            // wrong order behind.
            for (const DateForm& form : dateFormsOf(cellAt(row, c))) {
                auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& p) { return p.first == form; });
                if (it == counts.end()) counts.push_back({form, 1});
                else ++it->second;
            }
        }
        int most = 0;
        for (const auto& [form, n] : counts) most = std::max(most, n);
        if (most == 0) continue;
        std::vector<DateForm> forms;
        for (const auto& [form, n] : counts)
            if (n == most) forms.push_back(form);
        const int rank = rankOf(sample, c, HeaderRole::Date);
        if (most > bestCount || (most == bestCount && rank < bestRank)) {
            bestCount = most;
            bestRank = rank;
            bestForms = forms;
            plan.dateColumn = c;
        }
    }
    // At least half of all rows must be dates, headings and totals included: of 5 rows, 3 are
    // enough and 2 are not.
    if (plan.dateColumn < 0 || bestCount * 2 < static_cast<int>(sample.cells.size())) {
        plan.dateColumn = -1;
        plan.unsure.push_back({u"日期", u"没有一列的内容都是日期"});
        return;
    }
    // A form that also reads a time says nothing more where the plain one
    // reads every row.
    const auto plain = [&](const DateForm& f) {
        return f.shape == DateShape::YearFirstWithTime &&
               std::find(bestForms.begin(), bestForms.end(), DateForm{DateShape::YearFirst, f.separator}) !=
                   bestForms.end();
    };
    // The plain form a timed one is dropped for stays in the list, so at least one form is left
    // for front() below.
    bestForms.erase(std::remove_if(bestForms.begin(), bestForms.end(), plain), bestForms.end());
    // The first form is kept even when undecided, so that the later steps can still tell dated
    // rows from the others; dateFormDecided warns that it may be the wrong one.
    plan.dateForm = bestForms.front();
    plan.dateFormDecided = bestForms.size() == 1;
    if (!plan.dateFormDecided)
        plan.unsure.push_back({u"日期", sameOrder(bestForms[0], bestForms[1])
                                             ? u"日期中的日和月无法区分(没有一行的日大于12)"
                                             : u"日期可以按不止一种格式读出"});
    plan.roles.push_back({plan.dateColumn, u"日期"});
}

// Columns best named for the role by their headers; -1 when none is.
int bestByHeader(const RowSample& sample, HeaderRole role, const std::vector<int>& exclude) {
    // Starting from kNoRank with a strict comparison means a column whose header does not name the
    // role is never returned, and that of two equal ranks the left one wins.
    int best = -1, bestRank = kNoRank;
    for (int c = 0; c < columnCount(sample); ++c) {
        if (std::find(exclude.begin(), exclude.end(), c) != exclude.end()) continue;
        const int rank = rankOf(sample, c, role);
        if (rank < bestRank) {
            best = c;
            bestRank = rank;
        }
    }
    return best;
}

// What the cells of one amount column showed, taken together: the decimal mark that reads them all
// and the kinds of money-out marks met. A column is unmarked when none of its cells had a minus,
// parentheses or a suffix; such a column needs a flag or a second column to tell its side.
struct AmountColumn {
    int column = -1;
    DecimalMark mark = DecimalMark::Dot;
    bool anyValue = false, minus = false, parentheses = false, negativeSeen = false;
    std::map<std::u16string, int> suffixes;
    bool unmarked() const { return !minus && !parentheses && suffixes.empty(); }
};

// A column of amounts: every cell one, some with decimals unless the header
// names amounts.
std::optional<AmountColumn> amountColumnOf(const std::vector<const std::vector<std::u16string>*>& rows, int c,
                                           bool namedForAmounts) {
    // The dot is tried first, so a named column of plain whole numbers, which both marks can read,
    // is taken as Dot. "1,234" also reads only as Dot, since the comma form allows no three
    // decimals, while "1.234,50" fails as Dot and is read in the second round.
    for (DecimalMark mark : {DecimalMark::Dot, DecimalMark::Comma}) {
        AmountColumn a;
        a.column = c;
        a.mark = mark;
        bool all = true, decimals = false;
        for (const auto* row : rows) {
            const auto cell = readAmountCell(cellAt(*row, c), mark);
            // One unreadable cell rules the column out for this mark. Only the rows passed in are
            // looked at, so headings and totals without a date do no harm.
            if (!cell) {
                all = false;
                break;
            }
            if (cell->empty) continue;
            a.anyValue = true;
            decimals |= cell->decimals;
            a.minus |= cell->minus;
            a.parentheses |= cell->parentheses;
            if (!cell->suffix.empty()) ++a.suffixes[cell->suffix];
        }
        // anyValue keeps an entirely empty column from passing as amounts, since empty cells are
        // accepted one by one.
        if (all && a.anyValue && (decimals || namedForAmounts)) return a;
    }
    return std::nullopt;
}

// The settlement type and number of a cell holding both ("支票-5").
std::pair<std::u16string_view, std::u16string_view> splitSettlement(std::u16string_view cell, char16_t separator) {
    const std::u16string_view t = formula::builtinTrim(cell);
    const std::size_t at = t.find(separator);
    if (at == std::u16string_view::npos) return {t, {}};
    return {formula::builtinTrim(t.substr(0, at)), formula::builtinTrim(t.substr(at + 1))};
}

bool hasDigit(std::u16string_view s) {
    return std::any_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// The separator of a column whose cells hold a type and a number, when
// every non-empty cell is a type alone or type, separator, number.
std::optional<char16_t> combinedSeparator(const std::vector<const std::vector<std::u16string>*>& rows, int c) {
    // The dash is tried before the blank. At least one cell must really hold the separator;
    // otherwise a column of types alone would pass as combined.
    for (char16_t sep : {u'-', u' '}) {
        bool all = true, seen = false;
        for (const auto* row : rows) {
            const std::u16string_view t = formula::builtinTrim(cellAt(*row, c));
            if (t.empty()) continue;
            const std::size_t at = t.find(sep);
            if (at == std::u16string_view::npos) {
                // A cell with digits but no separator is neither a type alone nor a pair, so it
                // speaks against this separator.
                if (hasDigit(t)) all = false;
                continue;
            }
            const auto [type, number] = splitSettlement(t, sep);
            // The type may hold no digit and the number needs one: "支票-5" passes, while "2023-05"
            // fails on its type.
            if (type.empty() || hasDigit(type) || number.empty() || !hasDigit(number)) all = false;
            seen = true;
        }
        if (all && seen) return sep;
    }
    return std::nullopt;
}

// Looks for separate columns by their headers first, and adds what it finds to `taken` so that the
// amount step leaves them alone. Only when no number column is named is a combined column
// considered.
void chooseSettlement(const RowSample& sample, const std::vector<const std::vector<std::u16string>*>& rows,
                      ColumnPlan& plan, std::vector<int>& taken) {
    const int type = bestByHeader(sample, HeaderRole::SettleType, taken);
    if (type >= 0) taken.push_back(type);
    const int number = bestByHeader(sample, HeaderRole::SettleNumber, taken);
    if (number >= 0) taken.push_back(number);
    // A column named as the type with no column for the number may hold both, so its cells are
    // tested before it is taken as a type only.
    if (type >= 0 && number < 0) {
        if (const auto sep = combinedSeparator(rows, type)) {
            plan.settleCombinedColumn = type;
            plan.settleSeparator = *sep;
            plan.roles.push_back({type, u"结算方式/结算号"});
            return;
        }
    }
    if (type < 0 && number < 0) {
        // Without header words: a column of "类型-号码" cells is both.
        for (int c = 0; c < columnCount(sample); ++c) {
            if (std::find(taken.begin(), taken.end(), c) != taken.end()) continue;
            const auto sep = combinedSeparator(rows, c);
            // Without a header only the dash is accepted: a blank between a word and a number is
            // too common in ordinary text to show a settlement column.
            if (sep && *sep == u'-') {
                plan.settleCombinedColumn = c;
                plan.settleSeparator = *sep;
                plan.roles.push_back({c, u"结算方式/结算号"});
                taken.push_back(c);
                return;
            }
        }
    }
    plan.settleTypeColumn = type;
    plan.settleNumberColumn = number;
    if (type >= 0) plan.roles.push_back({type, u"结算方式"});
    else plan.unsure.push_back({u"结算方式", u"没有找到结算方式列"});
    if (number >= 0) plan.roles.push_back({number, u"结算号"});
    else plan.unsure.push_back({u"结算号", u"没有找到结算号列"});
}

// A column whose every value is one of two flags, one for money out and
// one for money in, each written one way.
bool flagColumnOf(const std::vector<const std::vector<std::u16string>*>& rows, int c, AmountPlan& amounts) {
    std::u16string out, in;
    for (const auto* row : rows) {
        const std::u16string_view v = formula::builtinTrim(cellAt(*row, c));
        if (v.empty()) continue;  // a row without an amount, such as an opening balance
        const auto says = flagSaysOut(v);
        if (!says) return false;
        std::u16string& side = *says ? out : in;
        if (side.empty()) side = v;
        else if (side != v) return false;
    }
    // A sample with money going one way only does not show how the other side is written, so it is
    // not enough.
    if (out.empty() || in.empty()) return false;
    amounts.outFlag = out;
    amounts.inFlag = in;
    return true;
}

void unsureAmounts(ColumnPlan& plan, const std::u16string& reason) {
    plan.unsure.push_back({u"借方金额", reason});
    plan.unsure.push_back({u"贷方金额", reason});
}

// Tries three layouts in turn: a flag beside an unmarked amount, two columns named for debit and
// credit, and one column carrying its own marks. The first that fits ends the search. Columns
// whose header names a balance are left out from the start, since their cells look just like
// amounts.
void chooseAmounts(const RowSample& sample, const std::vector<const std::vector<std::u16string>*>& rows,
                   ColumnPlan& plan, const std::vector<int>& taken) {
    std::vector<AmountColumn> amounts;
    for (int c = 0; c < columnCount(sample); ++c) {
        if (std::find(taken.begin(), taken.end(), c) != taken.end()) continue;
        if (rankOf(sample, c, HeaderRole::Balance) != kNoRank) continue;
        // A header that names an amount lets a column of whole numbers pass; without one,
        // amountColumnOf asks for decimals somewhere in the column.
        const bool named = rankOf(sample, c, HeaderRole::Debit) != kNoRank ||
                           rankOf(sample, c, HeaderRole::Credit) != kNoRank ||
                           rankOf(sample, c, HeaderRole::Amount) != kNoRank;
        if (const auto a = amountColumnOf(rows, c, named)) amounts.push_back(*a);
    }
    AmountPlan& plan_ = plan.amounts;
    // A flag column beside one unmarked amount column.
    for (int c = 0; c < columnCount(sample); ++c) {
        if (std::find(taken.begin(), taken.end(), c) != taken.end()) continue;
        AmountPlan candidate;
        if (!flagColumnOf(rows, c, candidate)) continue;
        std::vector<AmountColumn> unmarked;
        for (const auto& a : amounts)
            if (a.unmarked()) unmarked.push_back(a);
        if (unmarked.size() > 1) {
            // With several unmarked amounts beside the flag, the header best naming an amount
            // decides. If the first two rank alike there is no ground for choosing, and the sides
            // stay unsure.
            std::stable_sort(unmarked.begin(), unmarked.end(), [&](const auto& x, const auto& y) {
                return rankOf(sample, x.column, HeaderRole::Amount) < rankOf(sample, y.column, HeaderRole::Amount);
            });
            if (rankOf(sample, unmarked[0].column, HeaderRole::Amount) ==
                rankOf(sample, unmarked[1].column, HeaderRole::Amount))
                return unsureAmounts(plan, u"借贷标志旁有不止一列金额");
        }
        // A flag column with no amount beside it is no use, so the search goes on with the next
        // column and then with the other layouts.
        if (unmarked.empty()) continue;
        candidate.model = AmountModel::Flag;
        candidate.flagColumn = c;
        candidate.amountColumn = unmarked[0].column;
        candidate.mark = unmarked[0].mark;
        plan_ = candidate;
        plan.roles.push_back({c, u"借贷标志"});
        plan.roles.push_back({candidate.amountColumn, u"金额"});
        return;
    }
    // Two columns named for money out and in.
    const auto named = [&](HeaderRole role) -> const AmountColumn* {
        const AmountColumn* best = nullptr;
        for (const auto& a : amounts)
            if (a.unmarked() && rankOf(sample, a.column, role) != kNoRank &&
                (!best || rankOf(sample, a.column, role) < rankOf(sample, best->column, role)))
                best = &a;
        return best;
    };
    const AmountColumn* debit = named(HeaderRole::Debit);
    const AmountColumn* credit = named(HeaderRole::Credit);
    // One header can name both sides; the same column found twice is not a pair.
    if (debit && credit && debit != credit) {
        plan_.model = AmountModel::TwoColumns;
        plan_.debitColumn = debit->column;
        plan_.creditColumn = credit->column;
        plan_.mark = debit->mark;
        // The plan holds one decimal mark for both columns, so two different marks cannot be
        // expressed.
        if (credit->mark != debit->mark) return unsureAmounts(plan, u"两列金额的小数点不同");
        plan.roles.push_back({debit->column, u"借方金额"});
        plan.roles.push_back({credit->column, u"贷方金额"});
        return;
    }
    // One column that marks money out.
    std::vector<AmountColumn> marked;
    for (const auto& a : amounts)
        if (!a.unmarked()) marked.push_back(a);
    const AmountColumn* single = nullptr;
    // A column with marks wins even beside unmarked ones, since only it tells the sides by itself.
    // Where none is marked, a lone amount column is accepted only if its header says it is the
    // amount.
    if (marked.size() == 1) single = &marked[0];
    else if (marked.empty() && amounts.size() == 1 &&
             rankOf(sample, amounts[0].column, HeaderRole::Amount) != kNoRank)
        single = &amounts[0];
    if (!single) {
        if (amounts.size() >= 2) return unsureAmounts(plan, u"无法从内容和列题头分清借方和贷方金额列");
        return unsureAmounts(plan, u"没有找到金额列");
    }
    // Only one kind of mark can be kept in outMark, so a column with both a minus and parentheses,
    // for example, stays unsure.
    const int marks = int(single->minus) + int(single->parentheses) + int(!single->suffixes.empty());
    if (marks > 1) return unsureAmounts(plan, u"金额列同时有几种借方标记");
    plan_.model = AmountModel::Signed;
    plan_.amountColumn = single->column;
    plan_.mark = single->mark;
    // Minus is also the choice for a lone column in which no mark was seen; its amounts all read
    // as received until a "-" turns up.
    plan_.outMark = single->parentheses ? OutMark::Parentheses
                    : !single->suffixes.empty() ? OutMark::Suffix
                                                : OutMark::Minus;
    if (plan_.outMark == OutMark::Suffix) {
        const bool upper = single->suffixes.count(u"DR") || single->suffixes.count(u"CR");
        const bool lower = single->suffixes.count(u"Dr") || single->suffixes.count(u"Cr");
        // Equal means both spellings occurred, as with "DR" beside "Cr", because a suffix has been
        // seen by now. The pair is otherwise filled in whole, so a sample with only "DR" still
        // gets "CR" for the other side.
        if (upper == lower) return unsureAmounts(plan, u"金额列的借贷后缀写法不一");
        plan_.debitSuffix = upper ? u"DR" : u"Dr";
        plan_.creditSuffix = upper ? u"CR" : u"Cr";
    }
    plan.roles.push_back({single->column, u"金额"});
}

// A balance column says which side is which: from one line to the next it
// grows by the credit and shrinks by the debit (the lines oldest first or
// newest first). Amounts whose sides the balance contradicts more often than
// it confirms are left unsure: the header words that named the sides were
// wrong, or the bank's words mean the other side.
void checkSidesAgainstBalance(const RowSample& sample, ColumnPlan& plan) {
    if (plan.amounts.model == AmountModel::None) return;
    const int balanceColumn = bestByHeader(sample, HeaderRole::Balance, {});
    if (balanceColumn < 0) return;
    struct Moved {
        std::int64_t balance, net;  // net: credit - debit
    };
    std::vector<Moved> lines;
    for (const auto& row : sample.cells) {
        RowReading r;
        readRow(plan, [&](int c) { return cellAt(row, c); }, r);
        if (!r.statementLine || !r.debit || !r.credit) continue;
        const auto b = readAmountCell(cellAt(row, balanceColumn), plan.amounts.mark);
        // A balance that cannot be read plainly ends the check without a verdict, leaving the plan
        // as it is.
        if (!b || b->empty || b->parentheses || !b->suffix.empty()) return;
        lines.push_back({b->minus ? -b->units : b->units, *r.credit - *r.debit});
    }
    int confirmed = 0, contradicted = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::int64_t grew = lines[i].balance - lines[i - 1].balance;
        // Oldest first, the balance grows by the later line's net: 100 to 150 with a credit of 50
        // fits. Newest first, the same step belongs to the line before, with the sign turned
        // round.
        const bool forward = grew == lines[i].net, backward = -grew == lines[i - 1].net;
        const bool forwardSwapped = grew == -lines[i].net, backwardSwapped = -grew == -lines[i - 1].net;
        confirmed += forward || backward;
        // A pair that fits both the planned and the swapped sides counts only as confirmed, so
        // chance matches do not overturn the plan.
        contradicted += (forwardSwapped || backwardSwapped) && !(forward || backward);
    }
    if (contradicted > confirmed) {
        // The roles go together with the amounts; if they stayed, columns would be shown with a
        // meaning the plan no longer gives them.
        plan.amounts = AmountPlan{};
        plan.roles.erase(std::remove_if(plan.roles.begin(), plan.roles.end(),
                                        [](const ColumnRole& r) {
                                            return r.role == u"借方金额" || r.role == u"贷方金额" ||
                                                   r.role == u"金额" || r.role == u"借贷标志";
                                        }),
                         plan.roles.end());
        unsureAmounts(plan, u"余额的增减与借贷方向相反");
    }
}

// Without a header line nothing names the summary; the one column left
// whose cells are words (not numbers, not dates) on most lines is it. With
// a header line whose words name no summary, or several such columns (a
// counterparty's name beside the summary), it stays unsure.
void chooseSummaryByContents(const RowSample& sample, const std::vector<const std::vector<std::u16string>*>& rows,
                             ColumnPlan& plan) {
    const bool anyHeader = std::any_of(sample.headers.begin(), sample.headers.end(),
                                       [](const std::u16string& h) { return !formula::builtinTrim(h).empty(); });
    std::vector<int> words;
    if (!anyHeader && !rows.empty()) {
        for (int c = 0; c < columnCount(sample); ++c) {
            // Columns that already have a role are passed over, which is why this runs after all
            // other roles are given.
            if (std::any_of(plan.roles.begin(), plan.roles.end(), [&](const ColumnRole& r) { return r.column == c; }))
                continue;
            std::size_t wordy = 0;
            for (const auto* row : rows) {
                const std::u16string_view t = formula::builtinTrim(cellAt(*row, c));
                if (t.empty() || !dateFormsOf(t).empty()) continue;
                // Both decimal marks are tried, as a number in either writing is no word, whatever
                // mark the amounts use.
                if (readAmountCell(t, DecimalMark::Dot) || readAmountCell(t, DecimalMark::Comma)) continue;
                // The test for 0x80 comes first so that isalpha gets only values an unsigned char
                // can hold; for others its behavior is undefined.
                if (std::any_of(t.begin(), t.end(), [](char16_t ch) { return ch >= 0x80 || std::isalpha(ch); }))
                    ++wordy;
            }
            // Strictly more than half of the lines: of 4, 3 are needed.
            if (wordy * 2 > rows.size()) words.push_back(c);
        }
    }
    if (words.size() == 1) {
        plan.summaryColumn = words.front();
        plan.roles.push_back({plan.summaryColumn, u"摘要"});
        return;
    }
    plan.unsure.push_back({u"摘要", anyHeader || words.empty() ? u"没有列题头认出摘要列"
                                                                : u"没有列题头，有不止一列文字可作摘要"});
}

}  // namespace

// The field must be a valid index into kTargetFields; nothing here checks it.
std::u16string_view fieldNameOf(int field) { return core::kTargetFields[static_cast<std::size_t>(field)].caption; }

// The order of the steps matters: the date decides which rows are lines, each later choice leaves
// out the columns taken before, the balance check needs the finished amounts, and the summary by
// contents needs all roles known. The roles are sorted by column at the end, whatever order they
// were found in.
ColumnPlan planColumns(const RowSample& sample) {
    ColumnPlan plan;
    chooseDate(sample, plan);
    std::vector<const std::vector<std::u16string>*> lines;
    // Without a date form every row counts as a line; the first test also keeps a column of -1
    // from reaching cellAt. The list points into the sample, which must stay unchanged meanwhile.
    for (const auto& row : sample.cells)
        if (!plan.dateForm || readDateAs(cellAt(row, plan.dateColumn), *plan.dateForm)) lines.push_back(&row);
    std::vector<int> taken;
    if (plan.dateColumn >= 0) taken.push_back(plan.dateColumn);

    plan.summaryColumn = bestByHeader(sample, HeaderRole::Summary, taken);
    if (plan.summaryColumn >= 0) {
        taken.push_back(plan.summaryColumn);
        plan.roles.push_back({plan.summaryColumn, u"摘要"});
    }
    chooseSettlement(sample, lines, plan, taken);
    chooseAmounts(sample, lines, plan, taken);
    checkSidesAgainstBalance(sample, plan);
    if (plan.summaryColumn < 0) chooseSummaryByContents(sample, lines, plan);
    std::sort(plan.roles.begin(), plan.roles.end(), [](const auto& a, const auto& b) { return a.column < b.column; });
    return plan;
}

// Reads one row by the plan, clearing `out` first so that nothing is left from the row before. An
// amount that does not fit the plan leaves its side without a value, which is different from zero:
// zero means an empty or zero amount that was understood.
void readRow(const ColumnPlan& plan, const CellOf& cell, RowReading& out) {
    out = RowReading{};
    if (plan.dateColumn >= 0 && plan.dateForm) {
        const auto date = readDateAs(cell(plan.dateColumn), *plan.dateForm);
        out.statementLine = date.has_value();
        // A date in a form other than the planned one is noted, so that such a row can be told
        // from one without any date.
        if (date) out.day = dayNumberOfDate(*date);
        else out.dateInOtherForm = !dateFormsOf(cell(plan.dateColumn)).empty();
    } else {
        out.statementLine = true;
    }
    if (!out.statementLine) return;
    if (plan.summaryColumn >= 0) out.summary = cell(plan.summaryColumn).substr(0, 255);
    if (plan.settleCombinedColumn >= 0) {
        const auto [type, number] = splitSettlement(cell(plan.settleCombinedColumn), plan.settleSeparator);
        out.settleType = type;
        out.settleNumber = number;
    } else {
        if (plan.settleTypeColumn >= 0) out.settleType = formula::builtinTrim(cell(plan.settleTypeColumn));
        if (plan.settleNumberColumn >= 0) out.settleNumber = formula::builtinTrim(cell(plan.settleNumberColumn));
    }
    const AmountPlan& a = plan.amounts;
    const auto amountOf = [&](int column) -> std::optional<AmountCell> {
        return readAmountCell(cell(column), a.mark);
    };
    switch (a.model) {
    case AmountModel::None: break;
    case AmountModel::TwoColumns: {
        const auto d = amountOf(a.debitColumn), c = amountOf(a.creditColumn);
        // In a column of its own an amount must be unmarked; a minus there leaves the side without
        // a value instead of being turned into the other side.
        if (d && !d->minus && d->suffix.empty() && !d->parentheses) out.debit = d->empty ? 0 : d->units;
        if (c && !c->minus && c->suffix.empty() && !c->parentheses) out.credit = c->empty ? 0 : c->units;
        break;
    }
    case AmountModel::Signed: {
        const auto v = amountOf(a.amountColumn);
        if (!v) break;
        bool outward = false;
        switch (a.outMark) {
        // A mark of another kind than the planned one ends the reading with both sides unset,
        // since it leaves open which way the money went.
        case OutMark::Minus: outward = v->minus; if (v->parentheses || !v->suffix.empty()) return; break;
        case OutMark::Parentheses: outward = v->parentheses; if (v->minus || !v->suffix.empty()) return; break;
        case OutMark::Suffix:
            if (v->minus || v->parentheses) return;
            if (!v->suffix.empty() && v->suffix != a.debitSuffix && v->suffix != a.creditSuffix) return;
            // An amount without a suffix counts as received, matching the formula from
            // amountFormulas.
            outward = v->suffix == a.debitSuffix;
            break;
        case OutMark::None: break;
        }
        const std::int64_t units = v->empty ? 0 : v->units;
        out.debit = outward ? units : 0;
        out.credit = outward ? 0 : units;
        break;
    }
    case AmountModel::Flag: {
        const auto v = amountOf(a.amountColumn);
        if (!v || v->minus || v->parentheses || !v->suffix.empty()) break;
        const std::u16string_view flag = formula::builtinTrim(cell(a.flagColumn));
        const std::int64_t units = v->empty ? 0 : v->units;
        // An empty amount is zero on both sides whatever the flag says; with an amount written, an
        // unknown flag leaves both sides unset.
        if (v->empty) {
            out.debit = out.credit = 0;
        } else if (flag == a.outFlag) {
            out.debit = units;
            out.credit = 0;
        } else if (flag == a.inFlag) {
            out.debit = 0;
            out.credit = units;
        }
        break;
    }
    }
    // A dated row whose amounts read as none is no line: an opening or
    // closing balance.
    if (out.debit && out.credit && *out.debit == 0 && *out.credit == 0) {
        out.statementLine = false;
        out.noAmount = true;
    }
}

}  // namespace brevantor::proposal
