// The checks a result line must pass before it is posted, as a plain walk of
// the result grid: the date inside the period, a known settlement type, no
// amount that no cell holds, and exactly one non-zero amount.
// The walk shows nothing and moves no cursor; it
// gives back the first line that failed, and the import dialog and the
// command line each act on that in their own way. Once every line passed,
// the same reading gives the posting its lines one at a time, straight from
// the grid, without a record per line.
#pragma once

#include "core/Progress.h"
#include "core/RecordSet.h"
#include "grid/GridCellServices.h"
#include "grid/GridModel.h"
#include "suiteapi/PostingLineSource.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

namespace brevantor::importrun {

// The days a line's date may take: the period's first and last day (day
// numbers) and the period's label for the message (2003年6期).
struct PeriodRange {
    double firstDay = 0;
    double lastDay = 0;
    QString periodLabel;
};

// The first line that failed a check.
struct LineRefusal {
    enum class Check {
        PeriodDate,      // the date is outside the period
        SettlementType,  // the settlement type is not one of the suite's
        AmountMissing,   // neither amount is non-zero
        AmountBoth,      // both amounts are non-zero
        AmountOutOfRange,  // an amount no cell holds: beyond the currency range (it shows as -1) or the column's digits
    };
    int line = 0;          // the grid row
    Check check = Check::PeriodDate;
    int field = 0;         // the result column whose value failed
    int cursorColumn = 0;  // the column the grid's cursor goes to on that line
    QString value;         // that field's text as the grid shows it; for an amount no cell holds, the value's own text
    QString reason;        // why the line failed, in the system's words
};

struct LineCheckResult {
    std::size_t count = 0;               // the lines read that passed, in grid order
    std::optional<LineRefusal> refusal;  // the first line that failed, if one did
};

// The lines of a result grid read back as GetGridCellValue gives them, each
// checked as it is read; settlementTypes is the suite's list (FItemID,
// FName), matched by the trimmed name, the first of a name winning. As a
// posting's source, line place (from 0) is grid row place + 1 as it will
// be posted. An amount that is not a currency amount throws (run-time error
// 6), and so does a line that fails a check when the posting reads it.
// Once checkResultLines passed every line, a line is read from the values
// the check read (its texts still viewed in the grid): the grid must not
// change between the check and the posting. After checkAsRead, a line is
// checked when it is first read (with every line before it, in grid order),
// and a line that fails, or any line after the first failure, throws.
class ResultLines : public suiteapi::PostingLineSource {
public:
    // resultGrid must outlive the lines; settlementTypes is read here.
    ResultLines(grid::GridModel& resultGrid, core::RecordSet& settlementTypes, const PeriodRange& period);
    ~ResultLines() override;
    ResultLines(const ResultLines&) = delete;
    ResultLines& operator=(const ResultLines&) = delete;

    std::size_t lineCount() const override;
    suiteapi::PostingLine line(std::size_t place) override;

    // Reads the line of grid row row (from 1) into line, its texts valid
    // until the next read; or gives the check it fails (line then unfinished).
    std::optional<LineRefusal> read(int row, suiteapi::PostingLine& line);

    // From here on, each line is checked when line() first reads it,
    // progress told as checkResultLines tells it; what was checked before
    // is dropped.
    void checkAsRead(const core::Progress& progress = {});
    // The checks of the lines line() has not read yet, after checkAsRead:
    // the outcome of every line's checks, as checkResultLines gives it.
    LineCheckResult checkRest();

private:
    friend LineCheckResult checkResultLines(ResultLines& lines, const core::Progress& progress);
    LineCheckResult checkEvery(const core::Progress& progress);
    // Checks the lines from the next unchecked one through grid row last,
    // keeping each that passes; line holds the last one checked. False
    // once a line failed (the refusal then kept).
    bool checkThrough(std::size_t last, suiteapi::PostingLine& line);
    LineCheckResult outcome() const;
    // The checks of row i whose date cell reads as dateCell, amountOf(col)
    // giving an amount column's cell when the checks come to it.
    template <class AmountOf>
    std::optional<LineRefusal> check(int i, const grid::GridCellNumber& dateCell, const AmountOf& amountOf,
                                     suiteapi::PostingLine& line);

    struct Reading;
    std::unique_ptr<Reading> reading_;
};

// Reads every line of lines back and checks it, up to the first that fails.
// Nothing else throws than the amounts as ResultLines says.
LineCheckResult checkResultLines(ResultLines& lines, const core::Progress& progress = {});
// The same for the lines of resultGrid (ResultLines' arguments).
LineCheckResult checkResultLines(grid::GridModel& resultGrid, core::RecordSet& settlementTypes,
                                 const PeriodRange& period, const core::Progress& progress = {});

}  // namespace brevantor::importrun
