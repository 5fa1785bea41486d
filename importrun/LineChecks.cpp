// Reading the result lines back and checking them, line by line; a line
// read for the posting is read and checked the same way.
#include "importrun/LineChecks.h"

#include "core/CurrencyAmount.h"
#include "core/SpaceTrim.h"
#include "core/TextViews.h"
#include "core/VariantConversions.h"
#include "textforms/DateText.h"
#include "grid/GridCellServices.h"
#include "importrun/ResultGrid.h"

#include <algorithm>
#include <array>
#include <deque>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brevantor::importrun {

namespace {

constexpr std::size_t kProgressEvery = 8192;

// Reads the cells of one line as GetGridCellValue gives them, without a
// Variant or a copy of a text per cell: a million-line posting reads six
// million cells. Each text is viewed in place (or in its own scratch).
class LineCells {
public:
    // The columns' kinds are taken once: the grid does not change while its
    // lines are read.
    explicit LineCells(grid::GridModel& grid) : grid_(grid) {
        readers_.reserve(kResultColumnCount);
        for (int col = 1; col <= kResultColumnCount; ++col) readers_.emplace_back(grid, col);
    }

    // The cell's text form, trimmed of blanks.
    QStringView trimmedText(int row, int col, QString& scratch) const {
        const grid::GridCellValueView value = reader(col).read(row, scratch);
        if (value.type == core::Variant::Type::Text) return core::trimSpaces(value.text);
        // Not a text cell: its value's text form, as textOf gives it.
        scratch = core::textOf(grid::GetGridCellValue(grid_, row, col));
        return core::trimSpaces(scratch);
    }

    grid::GridCellNumber number(int row, int col) const {
        const grid::GridCellValueView value = reader(col).read(row, scratch_);
        return {value.type, value.number};
    }

    // The numbers of rows firstRow, firstRow + 1, … of column col.
    void numbers(int firstRow, int col, std::span<grid::GridCellNumber> out) const {
        reader(col).readNumbers(firstRow, out, scratch_);
    }

    // Whether reading column col's cells can fail (a whole number beyond its
    // range): such a column is read one line at a time, in check order.
    bool readingMayFail(int col) const { return grid_.columnKind(col).type == grid::GridCellType::WholeNumber; }

    static double date(const grid::GridCellNumber& value) {
        return value.type == core::Variant::Type::Date ? value.number : 0.0;
    }

    // An amount cell's number converted to currency; a cell that does not
    // read as a number is 0.
    static std::int64_t amount(const grid::GridCellNumber& value) {
        double number = 0;
        if (value.type == core::Variant::Type::Double || value.type == core::Variant::Type::Int16 ||
            value.type == core::Variant::Type::Int32)
            number = value.number;
        const std::optional<std::int64_t> amount = core::currencyFromDouble(number);
        if (!amount) throw core::RuntimeError(6, "Brevantor", "溢出");
        return *amount;
    }

    // The cell's text as the grid shows it, for a refusal.
    QString shown(int row, int col) const { return grid_.cellText(col, row); }

private:
    const grid::GridColumnReader& reader(int col) const { return readers_[static_cast<std::size_t>(col - 1)]; }

    grid::GridModel& grid_;
    std::vector<grid::GridColumnReader> readers_;  // result columns 1 .. 6
    mutable QString scratch_;
};

QString dayText(double dayNumber) { return QString::fromStdU16String(textforms::dateText(dayNumber)); }

// The first FItemID of each settlement type name, as a walk from the first
// row would find it, looked up by a view of the name.
class SettlementTypeIds {
public:
    explicit SettlementTypeIds(core::RecordSet& types) {
        const QString name = QStringLiteral("FName");
        const QString itemId = QStringLiteral("FItemID");
        for (types.moveFirst(); !types.atEnd(); types.moveNext()) {
            names_.push_back(core::textOf(types.field(name)));
            ids_.emplace(core::u16View(names_.back()), static_cast<std::int32_t>(core::wholeNumberOf(types.field(itemId))));
        }
    }
    const std::int32_t* find(QStringView name) const {
        const auto found = ids_.find(core::u16View(name));
        return found == ids_.end() ? nullptr : &found->second;
    }

private:
    std::deque<QString> names_;  // the keys' texts; a deque never moves them
    std::unordered_map<std::u16string_view, std::int32_t> ids_;  // emplace keeps the first of a name
};

LineRefusal refusal(const LineCells& cells, int line, LineRefusal::Check check, int field, int cursorColumn,
                    QString reason) {
    return LineRefusal{line, check, field, cursorColumn, cells.shown(line, field), std::move(reason)};
}

// The values of lines that passed their checks, in grid order, all but the
// two texts: what the posting reads again, kept in 29 bytes a line so that
// it neither reads the date and amount cells again nor checks them again.
// The texts are viewed in the grid when a line is read.
struct CheckedValues {
    std::vector<double> dates;
    std::vector<std::int64_t> debits;
    std::vector<std::int64_t> credits;
    std::vector<std::int32_t> settleTypeIds;
    std::vector<bool> hasSettleType;

    void reserve(std::size_t count) {
        dates.reserve(count);
        debits.reserve(count);
        credits.reserve(count);
        settleTypeIds.reserve(count);
        hasSettleType.reserve(count);
    }
    void add(const suiteapi::PostingLine& line) {
        dates.push_back(line.date);
        debits.push_back(line.debit);
        credits.push_back(line.credit);
        settleTypeIds.push_back(line.settleTypeId.value_or(0));
        hasSettleType.push_back(line.settleTypeId.has_value());
    }
    std::size_t count() const { return dates.size(); }
    void clear() { *this = CheckedValues{}; }
};

constexpr std::size_t kBlockLines = 1024;

// The walk of the checks through the grid's lines, in grid order: the next
// line to check and, where the date and amount columns are read a block of
// lines at a time, the block the next line is in.
struct CheckWalk {
    core::Progress progress;
    std::size_t next = 1;  // the grid row checked next
    bool inBlocks = false;
    std::size_t blockFirst = 0;  // the block's first grid row; 0: none read yet
    std::size_t blockCount = 0;
    std::array<grid::GridCellNumber, kBlockLines> dates, debits, credits;
    std::optional<LineRefusal> refusal;  // the first line that failed
};

}  // namespace

// The grid and what its lines are checked against, with the scratch texts
// the last line read is viewed in, and the values of the lines checked so
// far (every line once allChecked).
struct ResultLines::Reading {
    Reading(grid::GridModel& resultGrid, core::RecordSet& settlementTypes, const PeriodRange& range)
        : grid(resultGrid), cells(resultGrid), typeIds(settlementTypes), period(range) {}
    grid::GridModel& grid;
    const LineCells cells;
    const SettlementTypeIds typeIds;
    const PeriodRange period;
    QString summaryScratch, typeScratch, codeScratch;
    CheckedValues checked;
    bool allChecked = false;  // checked holds every line of the grid
    bool checkingAsRead = false;  // line() checks each line it first reads
    CheckWalk walk;
};

ResultLines::ResultLines(grid::GridModel& grid, core::RecordSet& settlementTypes, const PeriodRange& period)
    : reading_(std::make_unique<Reading>(grid, settlementTypes, period)) {}

ResultLines::~ResultLines() = default;

std::size_t ResultLines::lineCount() const { return static_cast<std::size_t>(reading_->grid.maxRows()); }

suiteapi::PostingLine ResultLines::line(std::size_t place) {
    suiteapi::PostingLine line;
    const int row = static_cast<int>(place) + 1;
    Reading& reading = *reading_;
    if ((reading.allChecked || reading.checkingAsRead) && place < reading.checked.count()) {
        // Checked already: the kept values, and the texts as the check read them.
        const CheckedValues& checked = reading.checked;
        line.date = checked.dates[place];
        line.summary = reading.cells.trimmedText(row, kSummaryColumn, reading.summaryScratch);
        if (checked.hasSettleType[place]) line.settleTypeId = checked.settleTypeIds[place];
        line.settleCode = reading.cells.trimmedText(row, kSettleCodeColumn, reading.codeScratch);
        line.debit = checked.debits[place];
        line.credit = checked.credits[place];
        line.source = 2;
        return line;
    }
    if (reading.checkingAsRead && place < lineCount()) {
        // The line is the last one checked here: its values as the check read them.
        if (!checkThrough(place + 1, line))
            throw core::RuntimeError(5, "Brevantor", reading.walk.refusal->reason.toStdString());
        return line;
    }
    if (const std::optional<LineRefusal> refused = read(row, line))
        throw core::RuntimeError(5, "Brevantor", refused->reason.toStdString());
    return line;
}

std::optional<LineRefusal> ResultLines::read(int i, suiteapi::PostingLine& line) {
    const LineCells& cells = reading_->cells;
    return check(i, cells.number(i, kDateColumn), [&](int col) { return cells.number(i, col); }, line);
}

template <class AmountOf>
std::optional<LineRefusal> ResultLines::check(int i, const grid::GridCellNumber& dateCell, const AmountOf& amountOf,
                                              suiteapi::PostingLine& line) {
    using Check = LineRefusal::Check;
    const LineCells& cells = reading_->cells;
    const PeriodRange& period = reading_->period;
    // Each check names the cell the cursor goes to when the line fails it:
    // the summary for the date, the settlement number for the type, the
    // credit amount for the amounts.
    const double date = LineCells::date(dateCell);
    if (date < period.firstDay || date > period.lastDay)
        return refusal(cells, i, Check::PeriodDate, kDateColumn, kSummaryColumn,
                       period.periodLabel + QStringLiteral("的日期范围是：") + dayText(period.firstDay) +
                           QStringLiteral(" 至 ") + dayText(period.lastDay) + QStringLiteral(" ！"));
    const QStringView summary = cells.trimmedText(i, kSummaryColumn, reading_->summaryScratch);
    std::optional<std::int32_t> settleTypeId;
    const QStringView typeName = cells.trimmedText(i, kSettleTypeColumn, reading_->typeScratch);
    const QStringView settleCode = cells.trimmedText(i, kSettleCodeColumn, reading_->codeScratch);
    if (!typeName.isEmpty()) {
        const std::int32_t* found = reading_->typeIds.find(typeName);
        if (!found)
            return refusal(cells, i, Check::SettlementType, kSettleTypeColumn, kSettleCodeColumn,
                           QStringLiteral("结算方式不存在！"));
        settleTypeId = *found;
    }
    // An amount no cell holds shows as "-1" (beyond the currency range) or
    // not at all (beyond the column's digits); the grid's mark tells it from
    // a real -1 or an empty cell, and keeps the value's own text.
    for (const int col : {kDebitColumn, kCreditColumn}) {
        if (!reading_->grid.isMarked(col, i)) continue;
        LineRefusal refused =
            refusal(cells, i, Check::AmountOutOfRange, col, kCreditColumn,
                    col == kDebitColumn ? QStringLiteral("借方金额超出范围！") : QStringLiteral("贷方金额超出范围！"));
        if (QString text = reading_->grid.markText(col, i); !text.isEmpty()) refused.value = std::move(text);
        return refused;
    }
    const std::int64_t debit = LineCells::amount(amountOf(kDebitColumn));
    const std::int64_t credit = LineCells::amount(amountOf(kCreditColumn));
    if (debit == 0 && credit == 0)
        return refusal(cells, i, Check::AmountMissing, kDebitColumn, kCreditColumn,
                       QStringLiteral("必须有借方金额或贷方金额！"));
    if (debit != 0 && credit != 0)
        return refusal(cells, i, Check::AmountBoth, kCreditColumn, kCreditColumn,
                       QStringLiteral("不能同时有借方金额和贷方金额！"));
    line.date = date;
    line.summary = summary;
    line.settleTypeId = settleTypeId;
    line.settleCode = settleCode;
    line.debit = debit;
    line.credit = credit;
    line.source = 2;
    return std::nullopt;
}

void ResultLines::checkAsRead(const core::Progress& progress) {
    Reading& reading = *reading_;
    const LineCells& cells = reading.cells;
    reading.allChecked = false;
    reading.checked.clear();
    reading.checked.reserve(lineCount());
    CheckWalk& walk = reading.walk;
    walk.progress = progress;
    walk.next = 1;
    walk.blockFirst = 0;
    walk.blockCount = 0;
    walk.refusal.reset();
    // The date and amount columns are read a block of lines at a time, where
    // reading them cannot fail out of the checks' order.
    walk.inBlocks = !cells.readingMayFail(kDateColumn) && !cells.readingMayFail(kDebitColumn) &&
                    !cells.readingMayFail(kCreditColumn);
    reading.checkingAsRead = true;
}

bool ResultLines::checkThrough(std::size_t last, suiteapi::PostingLine& line) {
    Reading& reading = *reading_;
    const LineCells& cells = reading.cells;
    CheckWalk& walk = reading.walk;
    if (walk.refusal) return false;
    const std::size_t n = lineCount();
    last = std::min(last, n);
    for (; walk.next <= last; ++walk.next) {
        const std::size_t i = walk.next;
        const int row = static_cast<int>(i);
        if (walk.inBlocks) {
            if (walk.blockFirst == 0 || i >= walk.blockFirst + walk.blockCount) {
                walk.blockFirst = i;
                walk.blockCount = std::min(kBlockLines, n - i + 1);
                cells.numbers(row, kDateColumn, std::span(walk.dates.data(), walk.blockCount));
                cells.numbers(row, kDebitColumn, std::span(walk.debits.data(), walk.blockCount));
                cells.numbers(row, kCreditColumn, std::span(walk.credits.data(), walk.blockCount));
            }
            const std::size_t k = i - walk.blockFirst;
            walk.refusal = check(row, walk.dates[k],
                                 [&](int col) { return col == kDebitColumn ? walk.debits[k] : walk.credits[k]; }, line);
        } else {
            walk.refusal = read(row, line);
        }
        if (walk.refusal) {
            // Nothing of a grid with a failing line is kept for a posting.
            reading.checked.clear();
            return false;
        }
        reading.checked.add(line);
        if (walk.progress && i % kProgressEvery == 0) walk.progress(i, n);
    }
    if (walk.next > n) reading.allChecked = true;
    return true;
}

LineCheckResult ResultLines::outcome() const {
    const CheckWalk& walk = reading_->walk;
    return LineCheckResult{walk.next - 1, walk.refusal};
}

LineCheckResult ResultLines::checkRest() {
    suiteapi::PostingLine line;
    checkThrough(lineCount(), line);
    return outcome();
}

LineCheckResult ResultLines::checkEvery(const core::Progress& progress) {
    checkAsRead(progress);
    const LineCheckResult result = checkRest();
    // The lines of a grid that failed are read (and refused) one by one.
    reading_->checkingAsRead = false;
    return result;
}

LineCheckResult checkResultLines(ResultLines& lines, const core::Progress& progress) {
    return lines.checkEvery(progress);
}

LineCheckResult checkResultLines(grid::GridModel& grid, core::RecordSet& settlementTypes, const PeriodRange& period,
                                 const core::Progress& progress) {
    ResultLines lines(grid, settlementTypes, period);
    return checkResultLines(lines, progress);
}

}  // namespace brevantor::importrun
