// SetGridCellText and GetGridCellValue; see GridCellServices.h.
#include "grid/GridCellServices.h"

#include "core/CurrencyAmount.h"
#include "core/RuntimeError.h"
#include "core/TextViews.h"
#include "textforms/DateText.h"
#include "textforms/FastReaders.h"
#include "textforms/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brevantor::grid {

namespace {

// Carries single values between the dialogs' Variants and the grid's texts. A write makes a text
// with gridTextForm and hands it to GridModel::setCellText, whose status decides whether an error
// is thrown. A read goes the other way: gridCellValueView reads the cell's text by the column's
// kind, and GetGridCellValue wraps the result in a Variant. The text in the grid is the sole link
// between the two, so a value comes back as its shown form and the column's kind make it, not with
// the type it was written with.
constexpr int kOverflowError = 6;          // a value that does not fit
constexpr int kOutOfRangeError = 9;        // a cell that does not exist
constexpr const char* kErrorSource = "Brevantor";

QString fromU16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString currencyText(core::Currency amount) { return fromU16(core::currencyText(amount.tenThousandths)); }

// The value as a number when it is numeric: a number, a truth value (true is
// -1) or a text that reads as a number. Dates and null are not numeric.
std::optional<double> numericValue(const core::Variant& value) {
    switch (value.type()) {
    case core::Variant::Type::Int16: return value.asInt16();
    case core::Variant::Type::Int32: return value.asInt32();
    case core::Variant::Type::Double: return value.asDouble();
    case core::Variant::Type::Currency: return static_cast<double>(value.asCurrency().tenThousandths) / 10000.0;
    case core::Variant::Type::Boolean: return value.asBoolean() ? -1.0 : 0.0;
    case core::Variant::Type::Text: return textforms::readNumber(core::u16View(value.asText()));
    case core::Variant::Type::Null:
    case core::Variant::Type::Date: return std::nullopt;
    }
    return std::nullopt;
}

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double value) {
    const double rounded = std::round(value);  // halves away from zero
    // std::round alone would turn 2.5 into 3. At an exact half the value is halved, rounded and
    // doubled instead: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
    return rounded;
}

// Notes the grid's current cell and puts it back when leaving.
class CurrentCellKeeper {
public:
    // Must be built before the current cell is moved, since it takes the position to restore at
    // that moment.
    explicit CurrentCellKeeper(GridModel& grid) : grid_(grid), col_(grid.currentCol()), row_(grid.currentRow()) {}
    ~CurrentCellKeeper() { grid_.setCurrentCell(col_, row_); }
    CurrentCellKeeper(const CurrentCellKeeper&) = delete;
    CurrentCellKeeper& operator=(const CurrentCellKeeper&) = delete;

private:
    GridModel& grid_;
    int col_;
    int row_;
};

// What reading the text a date or number cell of `kind` shows for `value`
// gives, worked out from the value where that is known exactly; false where
// the text must be made and read.
//
// A number's text is its scaled value with exactly the kind's decimals;
// below 10^15 that is the plain decimal the number reader divides by the
// power of ten, one rounding, as done here. A day's text is yyyy-M-d with a
// year of four digits, which the date reader reads back as that day when
// the separator is one it reads and the year lies in 0100..9999.
bool readValueDirectly(const GridCellKind& kind, std::int64_t value, double& number) {
    static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (kind.type == GridCellType::Date) {
        const QChar sep = kind.dateSeparator;
        if ((sep != u'-' && sep != u'/' && sep != u'.') || value < textforms::kFirstDayNumber ||
            value > static_cast<std::int64_t>(textforms::kLastDayNumber))
            return false;
        number = static_cast<double>(value);
        return true;
    }
    constexpr std::int64_t kBound = 1000000000000000;  // 10^15
    if (kind.decimals < 0 || kind.decimals > 6 || value <= -kBound || value >= kBound) return false;
    const double magnitude = static_cast<double>(value < 0 ? -value : value) / kPow10[kind.decimals];
    number = magnitude == 0 ? 0.0 : value < 0 ? -magnitude : magnitude;
    return true;
}

}  // namespace

QString gridTextForm(const core::Variant& value) {
    switch (value.type()) {
    case core::Variant::Type::Null: return QString();
    case core::Variant::Type::Int16: return QString::number(value.asInt16());
    case core::Variant::Type::Int32: return QString::number(value.asInt32());
    case core::Variant::Type::Double: return fromU16(textforms::numberText(value.asDouble()));
    case core::Variant::Type::Currency: return currencyText(value.asCurrency());
    case core::Variant::Type::Boolean: return value.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case core::Variant::Type::Text: return value.asText();
    case core::Variant::Type::Date: {
        const double days = value.asDate().days;
        return textforms::isDayNumberInRange(days) ? fromU16(textforms::dateText(days))
                                                 : fromU16(textforms::numberText(days));
    }
    }
    return QString();
}

void SetGridCellText(GridModel& grid, int col, int row, const core::Variant& value, GridColour colour, bool blankZero) {
    // Set before the write and not undone when an error follows.
    grid.setCurrentCell(col, row);
    QString text;
    const std::optional<double> number = blankZero ? numericValue(value) : std::nullopt;
    if (!(number && *number == 0)) text = gridTextForm(value);
    // Row 0 sets the column's caption and reports Held; the colour call below then does nothing,
    // as row 0 is no cell.
    const GridEntryStatus status = grid.setCellText(col, row, text);
    if (status == GridEntryStatus::OutsideGrid)
        throw core::RuntimeError(kOutOfRangeError, kErrorSource,
                           QStringLiteral("第 %1 列第 %2 行的单元格不在表格内！").arg(col).arg(row).toStdString());
    // The colour goes in before a refused number is reported, so the emptied cell already has it
    // when the error reaches the caller. A refused date raises no error and just leaves its cell
    // empty.
    grid.setCellForeColour(col, row, colour);
    // A number cell that cannot hold the value would otherwise post 0 in its
    // place; the caller's failure handling shows this instead.
    if (status == GridEntryStatus::OutOfRange && grid.columnKind(col).isNumber())
        throw grid::numberOutOfRangeError(col, row, text);
}

GridCellValueView gridCellValueView(const GridModel& grid, int row, int col, QString& scratch) {
    return GridColumnReader(grid, col).read(row, scratch);
}

GridColumnReader::GridColumnReader(const GridModel& grid, int col)
    : grid_(grid), col_(col), kind_(grid.columnKind(col)), holdsValues_(grid.holdsValues(col)) {}

GridCellValueView GridColumnReader::read(int row, QString& scratch) const {
    // Row 0 is the caption, read as its text.
    const bool held = holdsValues_ && row >= 1 && row <= grid_.maxRows();
    return valueOf(row, held, held ? grid_.cellValue(col_, row) : std::nullopt, scratch);
}

void GridColumnReader::readNumbers(int firstRow, std::span<GridCellNumber> out, QString& scratch) const {
    constexpr std::size_t kPart = 1024;  // values taken from the column at a time
    std::optional<std::int64_t> cells[kPart];
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t count = std::min(kPart, out.size() - done);
        const int first = firstRow + static_cast<int>(done);
        const bool held = holdsValues_ && grid_.cellValues(col_, first, std::span(cells, count));
        for (std::size_t i = 0; i < count; ++i) {
            const int row = first + static_cast<int>(i);
            const GridCellValueView value = held ? valueOf(row, true, cells[i], scratch) : read(row, scratch);
            out[done + i] = {value.type, value.type == core::Variant::Type::Text ? 0.0 : value.number};
        }
        done += count;
    }
}

GridCellValueView GridColumnReader::valueOf(int row, bool held, std::optional<std::int64_t> cell,
                                            QString& scratch) const {
    const GridModel& grid = grid_;
    const int col = col_;
    const GridCellKind& kind = kind_;
    GridCellValueView value;
    const GridCellType type = kind.type;
    // A cell kept as a value is read from it where the text it shows would
    // read as exactly that; an empty cell reads as an empty text does.
    std::optional<double> direct;
    bool known = false;
    if (held) {
        double number = 0;
        known = !cell || readValueDirectly(kind, *cell, number);
        if (cell && known) direct = number;
    }
    const QStringView view = known ? QStringView() : grid.cellTextView(col, row, scratch);
    if (type == GridCellType::Text) {
        value.type = core::Variant::Type::Text;
        value.text = view;
        return value;
    }
    // Dates and numbers are read from the cell's text in place; the readers'
    // fast paths take the shown forms ("2003-06-19", "-1234.50") exactly as
    // readDate and readNumber read them.
    const std::u16string_view text = core::u16View(view);
    const auto readNumber = [&] { return known ? direct : textforms::readNumberFast(text); };
    switch (type) {
    case GridCellType::Date:
        value.type = core::Variant::Type::Date;
        value.number = (known ? direct : textforms::readDateFast(text)).value_or(0.0);
        return value;
    case GridCellType::Number: {
        const std::optional<double> number = readNumber();
        value.type = number ? core::Variant::Type::Double : core::Variant::Type::Int16;
        value.number = number.value_or(0.0);
        return value;
    }
    case GridCellType::WholeNumber: {
        const std::optional<double> number = readNumber();
        if (!number) {
            value.type = core::Variant::Type::Int16;
            return value;
        }
        const double rounded = roundHalfEven(*number);
        if (rounded < INT32_MIN || rounded > INT32_MAX)
            throw core::RuntimeError(kOverflowError, kErrorSource, "溢出");
        value.type = core::Variant::Type::Int32;
        value.number = rounded;
        return value;
    }
    case GridCellType::Text:
        break;
    }
    value.type = core::Variant::Type::Text;
    value.text = view;
    return value;
}

core::Variant GetGridCellValue(GridModel& grid, int row, int col) {
    {
        // The inner block ends the keeper before the read starts, so the earlier current cell is
        // back even if the read throws.
        CurrentCellKeeper keeper(grid);
        grid.setCurrentCell(col, row);
    }
    QString scratch;
    const GridCellValueView value = gridCellValueView(grid, row, col, scratch);
    switch (value.type) {
    case core::Variant::Type::Date: return core::Variant::date(core::Date{value.number});
    case core::Variant::Type::Double: return core::Variant::real(value.number);
    case core::Variant::Type::Int16: return core::Variant::int16(static_cast<std::int16_t>(value.number));
    case core::Variant::Type::Int32: return core::Variant::int32(static_cast<std::int32_t>(value.number));
    // The text is copied because the view may point into scratch, which ends with this function.
    default: return core::Variant::text(value.text.toString());
    }
}

core::RuntimeError numberOutOfRangeError(int col, int row, const QString& text) {
    // The entered text is filled in last, so that a percent sequence inside it is not taken for
    // one of the markers.
    return core::RuntimeError(kOverflowError, kErrorSource,
                        QStringLiteral("第 %1 行第 %2 列的数值 %3 超出范围，不能写入！").arg(row).arg(col).arg(text).toStdString());
}

}  // namespace brevantor::grid
