// Checking a posted line's values and writing its date as the store keeps it.
#include "suite/detail/CheckedLine.h"

#include "suite/detail/SuiteError.h"
#include "textforms/DateText.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brevantor::suite {
namespace {

constexpr const char* kSource = "Ferrowind.BankNoteUpdate";

// The calendar date of a day counted from 1899-12-30 as "yyyy-MM-dd" into
// out, for the years 1 to 9999 (false for others), where QDate's proleptic
// Gregorian calendar agrees: written without QDate for a million lines.
bool isoDay(std::int64_t days, char* out) {
    int y = 0, month = 0, day = 0;
    textforms::calendarDateOf(days, y, month, day);
    if (y < 1 || y > 9999) return false;
    const char units[10] = {static_cast<char>('0' + y / 1000),
                            static_cast<char>('0' + y / 100 % 10),
                            static_cast<char>('0' + y / 10 % 10),
                            static_cast<char>('0' + y % 10),
                            '-',
                            static_cast<char>('0' + month / 10),
                            static_cast<char>('0' + month % 10),
                            '-',
                            static_cast<char>('0' + day / 10),
                            static_cast<char>('0' + day % 10)};
    std::memcpy(out, units, sizeof units);
    return true;
}

// FDate's text: the ISO date, with the time when it is not midnight.
void writeDate(double days, CheckedLine& line) {
    const double whole = std::floor(days);
    int seconds = static_cast<int>(std::lround((days - whole) * 86400.0));
    const auto day = static_cast<std::int64_t>(whole) + (seconds >= 86400 ? 1 : 0);
    if (seconds >= 86400) seconds = 0;
    if (isoDay(day, line.date.data())) {
        line.dateSize = 10;
        if (seconds != 0) {
            const int parts[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
            char* p = line.date.data() + 10;
            *p++ = 'T';
            for (int k = 0; k < 3; ++k) {
                if (k) *p++ = ':';
                *p++ = static_cast<char>('0' + parts[k] / 10);
                *p++ = static_cast<char>('0' + parts[k] % 10);
            }
            line.dateSize = 19;
        }
        return;
    }
    // Beyond the years 1 to 9999: Qt's ISO text of the day.
    QString text = QDate(1899, 12, 30).addDays(day).toString(Qt::ISODate);
    if (seconds != 0) text += "T" + QTime(0, 0).addSecs(seconds).toString(Qt::ISODate);
    const QByteArray ascii = text.toLatin1();
    line.dateSize = static_cast<std::uint8_t>(std::min<qsizetype>(ascii.size(), line.date.size()));
    std::memcpy(line.date.data(), ascii.constData(), line.dateSize);
}

}  // namespace

void refuseLineValue(std::size_t place, const char* name, const QString& what) {
    raise(kRefused, kSource, QString("第 %1 条记录的 %2 %3，没有引入任何数据！").arg(place).arg(name).arg(what));
}

void checkLineDay(double days, std::size_t place) {
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) refuseLineValue(place, "FDate", "不是有效的日期");
}

CheckedLine checkedLine(const suiteapi::PostingLine& line, std::size_t place) {
    checkLineDay(line.date, place);
    CheckedLine checked;
    writeDate(line.date, checked);
    checked.summary = line.summary;
    checked.settleTypeId = line.settleTypeId;
    checked.settleCode = line.settleCode;
    checked.debit = line.debit;
    checked.credit = line.credit;
    checked.source = line.source;
    return checked;
}

}  // namespace brevantor::suite
