// Evaluating the proposed formulas on every row and comparing them with the
// rows as the plan reads them.
#include "proposal/detail/EveryRowCheck.h"

#include "core/ThreadPool.h"
#include "formula/CompiledColumn.h"
#include "proposal/detail/GridReading.h"
#include "textforms/Utf.h"

#include <algorithm>
#include <memory>

namespace brevantor::proposal {

namespace {

// Rows evaluated at a time: the results of one block stay small.
constexpr std::size_t kBlockRows = std::size_t(1) << 16;

// A slice's reading of cells: the table's field as UTF-16, decoded into a
// buffer per column where the table keeps bytes.
class CellReader {
public:
    // Every column starts at kNoRow, so row 0 is also decoded when first asked for.
    explicit CellReader(const statement::StatementTable& table)
        : table_(table), buffers_(static_cast<std::size_t>(table.columnCount())),
          views_(buffers_.size()), rowOf_(buffers_.size(), kNoRow) {}

    /// The cell as UTF-16, decoded once per row however often it is asked for.
    std::u16string_view cell(std::size_t row, int column) {
        // Covers the -1 with which the plan marks a role that has no column: it reads as empty
        // text.
        if (column < 0 || column >= table_.columnCount()) return {};
        const auto c = static_cast<std::size_t>(column);
        // One row is remembered per column. A decoded view points into that column's buffer and
        // holds only until the same column is asked for another row.
        if (rowOf_[c] == row) return views_[c];
        rowOf_[c] = row;
        return views_[c] = decode(table_.fieldText(row, column), buffers_[c]);
    }

private:
    static constexpr std::size_t kNoRow = ~std::size_t(0);

    static std::u16string_view decode(const formula::FieldText& field, std::u16string& buffer) {
        switch (field.form) {
        // Wide text is already UTF-16, so the view points at the table's own data and the buffer
        // stays unused.
        case formula::FieldText::Form::Wide: return {static_cast<const char16_t*>(field.data), field.size};
        case formula::FieldText::Form::Ascii: {
            const auto* bytes = static_cast<const unsigned char*>(field.data);
            buffer.assign(bytes, bytes + field.size);
            return buffer;
        }
        case formula::FieldText::Form::Utf8:
            // UTF-8 never needs more UTF-16 units than it has bytes, so the byte count is room
            // enough; the second resize cuts the buffer to the count decodeUtf8 returns.
            buffer.resize(field.size);
            buffer.resize(textforms::decodeUtf8({static_cast<const char*>(field.data), field.size}, buffer.data()));
            return buffer;
        }
        return {};
    }

    const statement::StatementTable& table_;
    // Must stay declared before views_ and rowOf_, whose initializers take their size from it.
    std::vector<std::u16string> buffers_;
    std::vector<std::u16string_view> views_;
    std::vector<std::size_t> rowOf_;
};

// What one slice gathers on its own, so that slices share no results while they run. Row numbers
// count from 1, and 0 in the first-wrong fields means no wrong row so far.
struct SliceState {
    std::array<std::size_t, kFieldCount> firstWrong{};
    std::vector<std::size_t> conditionFirstWrong;
    std::vector<std::size_t> leftOut;
    std::unique_ptr<CellReader> cells;
    formula::TextArena arena{1024};
    RowReading reading;
};

// A plain minimum would never leave the starting 0, hence the separate test.
void noteWrong(std::size_t& first, std::size_t row) {
    if (first == 0 || row < first) first = row;
}

// A field the plan could not read counts as a disagreement. For amounts the test of r.debit or
// r.credit must come first: gridAmount gives nothing for an error, and two empty optionals would
// compare equal.
bool agrees(int field, const formula::CompiledValue& value, const RowReading& r, formula::TextArena& arena) {
    switch (field) {
    case kDate: return r.day && gridDay(value) == *r.day;
    case kSummary: return r.summary && gridText(value, arena) == *r.summary;
    case kSettleType: return r.settleType && gridText(value, arena) == *r.settleType;
    case kSettleNumber: return r.settleNumber && gridText(value, arena) == *r.settleNumber;
    case kDebit: return r.debit && gridAmount(value) == r.debit;
    case kCredit: return r.credit && gridAmount(value) == r.credit;
    }
    return false;
}

}  // namespace

// Compiles the formulas and conditions together and evaluates them block by block. After each pass
// every row is read through readRow and compared: conditions on all rows, field formulas on
// statement lines only. The outcome holds the first wrong row of each formula and condition and
// the numbers of all rows left out.
CheckOutcome checkEveryRow(const statement::StatementTable& table, const ColumnPlan& plan,
                           const std::array<std::u16string, kFieldCount>& formulas,
                           const std::vector<std::u16string>& conditions) {
    const int columns = table.columnCount();
    std::vector<formula::CompiledFormula> compiled;
    std::vector<int> fieldOf;  // the field of each compiled formula, or -1 - condition index
    for (int f = 0; f < kFieldCount; ++f) {
        if (formulas[static_cast<std::size_t>(f)].empty()) continue;
        compiled.push_back(formula::CompiledFormula::compile(formulas[static_cast<std::size_t>(f)], columns));
        fieldOf.push_back(f);
    }
    for (std::size_t c = 0; c < conditions.size(); ++c) {
        compiled.push_back(formula::CompiledFormula::compile(conditions[c], columns));
        // Condition 0 is stored as -1 and condition 2 as -3; the comparison gets the index back as
        // -1 - (-3) = 2.
        fieldOf.push_back(-1 - static_cast<int>(c));
    }
    // Addresses are taken only after the last push_back, since growth of the vector would move the
    // formulas.
    std::vector<const formula::CompiledFormula*> pointers;
    for (const auto& c : compiled) pointers.push_back(&c);
    std::vector<formula::CompiledColumn> out(compiled.size());

    core::ThreadPool& pool = core::ThreadPool::shared();
    const unsigned threads = pool.threadCount();
    std::vector<SliceState> slices(threads);
    // Each slice needs its own reader, because reading a cell writes to the reader's buffers.
    for (auto& s : slices) {
        s.conditionFirstWrong.assign(conditions.size(), 0);
        s.cells = std::make_unique<CellReader>(table);
    }
    CheckOutcome outcome;
    outcome.conditionFirstWrong.assign(conditions.size(), 0);

    const std::size_t rows = table.rowCount();
    for (std::size_t first = 0; first < rows; first += kBlockRows) {
        const std::size_t count = std::min(kBlockRows, rows - first);
        // Only the left-out rows start afresh per block, as they are appended to the outcome after
        // it; the first wrong rows carry on through all blocks.
        for (auto& s : slices) s.leftOut.clear();
        auto afterPass = [&](std::size_t slice, std::size_t begin, std::size_t end) {
            SliceState& s = slices[slice];
            for (std::size_t place = begin; place < end; ++place) {
                const std::size_t row = first + place;
                // Three counts meet here: place is within the block, row within the table from 0,
                // number from 1. Place 0 of the second block is row 65536 and number 65537.
                const std::size_t number = row + 1;
                // The reading's texts are views into this slice's reader, so they must be compared
                // before the next row is read.
                readRow(plan, [&](int column) { return s.cells->cell(row, column); }, s.reading);
                if (!s.reading.statementLine) s.leftOut.push_back(number);
                // A date in another form: leaving the row out would lose a
                // line, reading it would need another formula.
                if (s.reading.dateInOtherForm) {
                    noteWrong(s.firstWrong[kDate], number);
                    for (auto& c : s.conditionFirstWrong) noteWrong(c, number);
                }
                for (std::size_t k = 0; k < out.size(); ++k) {
                    const formula::CompiledValue& value = out[k].cells[place];
                    if (fieldOf[k] < 0) {
                        // A condition has to yield a real Boolean: a number or text is wrong on
                        // every row, whatever the plan says of it.
                        const bool says = value.kind == formula::ValueKind::Boolean && value.boolean;
                        const bool isBoolean = value.kind == formula::ValueKind::Boolean;
                        if (!isBoolean || says != s.reading.statementLine)
                            noteWrong(s.conditionFirstWrong[static_cast<std::size_t>(-1 - fieldOf[k])], number);
                    } else if (s.reading.statementLine) {
                        // The texts of the previous comparison are no longer needed, so the
                        // arena's space is used again for each value.
                        s.arena.reset();
                        if (!agrees(fieldOf[k], value, s.reading, s.arena))
                            noteWrong(s.firstWrong[static_cast<std::size_t>(fieldOf[k])], number);
                    }
                }
            }
        };
        formula::evaluateColumns(std::span<const formula::CompiledFormula* const>(pointers), table, first, count,
                                 std::span<formula::CompiledColumn>(out), threads, pool, afterPass);
        // Slices hold consecutive ranges in order.
        for (auto& s : slices) outcome.leftOut.insert(outcome.leftOut.end(), s.leftOut.begin(), s.leftOut.end());
    }
    // Merges the slices to the smallest row number. Zeros are skipped, as noteWrong would take 0
    // for an earlier row.
    for (const auto& s : slices) {
        for (int f = 0; f < kFieldCount; ++f)
            if (s.firstWrong[f]) noteWrong(outcome.firstWrong[f], s.firstWrong[f]);
        for (std::size_t c = 0; c < conditions.size(); ++c)
            if (s.conditionFirstWrong[c]) noteWrong(outcome.conditionFirstWrong[c], s.conditionFirstWrong[c]);
    }
    return outcome;
}

}  // namespace brevantor::proposal
