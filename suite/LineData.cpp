// Posting statement lines: every record is checked before the transaction
// starts, then the posting row and the lines' inserts (a prepared statement
// run once per line, or once per block of lines) run in one transaction.
#include "suite/LineData.h"

#include "formula/DateText.h"
#include "suite/AccountData.h"
#include "suite/LineKey.h"
#include "suite/SqlConditions.h"
#include "suite/StoreValues.h"
#include "suite/SuiteError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

namespace brevantor::suite {
namespace {

// Turns the records of a list into checked lines, stores them under one posting and reads posted
// lines back. checkedLine is the one gate: lineOf, keysOf and append all go through it, so a
// record refused by one is refused by the others, and the keys keysOf returns are computed just as
// the stored ones are. In append, the id of the posting row is needed first because each line
// carries it. After that the lines take one of two insert paths, the engine's own statement
// interface or Qt's, with the same SQL and the same order of values.
constexpr const char* kSource = "Ferrowind.BankNoteUpdate";
constexpr std::size_t kLineValues = 9;  // bound values per line
constexpr std::size_t kBlock = 100;     // lines per INSERT (900 values, below every engine's limit)

// A record's values, checked and ready to bind: the date as its ISO text
// without an allocation, the texts shared with the record.
struct CheckedLine {
    std::array<char, 19> date{};  // "yyyy-MM-dd" or "yyyy-MM-ddTHH:mm:ss"
    // The array has no terminator, so this length decides what dateText() returns: 10 for a bare
    // date, 19 with a time.
    std::uint8_t dateSize = 0;
    QString summary;
    std::optional<std::int32_t> settleTypeId;
    QString settleCode;
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    std::int32_t source = 0;
    std::string_view dateText() const { return {date.data(), dateSize}; }
    // Source is left out of the key, so two lines that differ only there share one.
    // PostedLineSearch computes keys from stored fields with the same lineKey, so the date must go
    // in as exactly the text that is stored.
    std::int64_t key() const { return lineKey(dateText(), summary, settleTypeId, settleCode, debit, credit); }
};

// The message says that nothing was posted. That holds because append checks all its records
// before it opens the transaction. Place counts from 1, as a user counts rows.
[[noreturn]] void refuseValue(std::size_t place, const char* name, const QString& what) {
    raise(kRefused, kSource, QString("第 %1 条记录的 %2 %3，没有引入任何数据！").arg(place).arg(name).arg(what));
}

// The calendar date of a day counted from 1899-12-30 as "yyyy-MM-dd" into
// out, for the years 1 to 9999 (false for others), where QDate's proleptic
// Gregorian calendar agrees: written without QDate for a million lines.
bool isoDay(std::int64_t days, char* out) {
    // Writes exactly ten characters and no terminator, so out needs room for ten. On false, out is
    // left untouched and the caller has to form the text another way.
    int y = 0, month = 0, day = 0;
    formula::calendarDateOf(days, y, month, day);
    if (y < 1 || y > 9999) return false;
    // Each digit is cut out by division: for 2023, 2023 / 1000 is 2, 2023 / 100 % 10 is 0, 2023 /
    // 10 % 10 is 2 and 2023 % 10 is 3. The range check above keeps the year to four digits.
    const char units[10] = {static_cast<char>('0' + y / 1000), static_cast<char>('0' + y / 100 % 10),
                            static_cast<char>('0' + y / 10 % 10), static_cast<char>('0' + y % 10), '-',
                            static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '-',
                            static_cast<char>('0' + day / 10), static_cast<char>('0' + day % 10)};
    std::memcpy(out, units, sizeof units);
    return true;
}

// FDate's text: the ISO date, with the time when it is not midnight.
void dateText(const core::Variant& value, std::size_t place, CheckedLine& line) {
    if (value.type() != core::Variant::Type::Date) refuseValue(place, "FDate", "不是日期");
    const double days = value.asDate().days;
    // NaN and infinity must go before the casts below, which are undefined for them. The bound of
    // three million days, some 8200 years either way, keeps the day number far inside the integer
    // range.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) refuseValue(place, "FDate", "不是有效的日期");
    const double whole = std::floor(days);
    // The fraction of the day becomes whole seconds: 45000.75 gives day 45000, which is
    // 2023-03-15, and 0.75 * 86400 = 64800 seconds, which is 18:00:00.
    int seconds = static_cast<int>(std::lround((days - whole) * 86400.0));
    // Rounding can reach a full day: a fraction of 0.999999 is 86399.9 seconds and rounds to
    // 86400. That moment is midnight of the next day, so the day goes up by one here and the
    // seconds go back to 0 below. The day must be computed before the seconds are reset.
    const auto day = static_cast<std::int64_t>(whole) + (seconds >= 86400 ? 1 : 0);
    if (seconds >= 86400) seconds = 0;
    if (isoDay(day, line.date.data())) {
        line.dateSize = 10;
        if (seconds != 0) {
            // Hours, minutes and seconds, each below 100 and so two digits: 3661 gives 1, 1 and 1,
            // written as 01:01:01. With the T that makes nine characters after the ten of the
            // date, which fills the array exactly.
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

// Never a null QString: the text columns hold no nulls.
QString textValue(const core::Variant& value, std::size_t place, const char* name) {
    // A missing field arrives here as null too, so a record without the field is stored with an
    // empty text and not refused. Qt would bind a null QString as SQL NULL.
    if (value.isNull()) return QString("");
    if (value.type() != core::Variant::Type::Text) refuseValue(place, name, "不是文本");
    return value.asText().isNull() ? QString("") : value.asText();
}

std::int64_t currencyValue(const core::Variant& value, std::size_t place, const char* name) {
    std::int64_t whole = 0;
    // The value is already in ten-thousandths, so it is taken over without any arithmetic or
    // rounding.
    if (value.type() == core::Variant::Type::Currency) return value.asCurrency().tenThousandths;
    if (value.wholeNumber(whole)) return whole * 10000;
    // Below 9.0e14 the product stays under 9.0e18, which fits a signed 64-bit integer (about
    // 9.22e18). The result is rounded to the nearest ten-thousandth: 1234.5 becomes 12345000.
    if (value.type() == core::Variant::Type::Double && std::isfinite(value.asDouble()) &&
        std::fabs(value.asDouble()) < 9.0e14)
        return std::llround(value.asDouble() * 10000.0);
    refuseValue(place, name, "不是金额");
}

}  // namespace

QString currencyText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // has no signed counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    // The sign is written separately because the whole part may be 0: -5 gives magnitude 5, whole
    // part 0 and remainder 5 padded to four digits, so -0.0005.
    return QString("%1%2.%3")
        .arg(negative ? "-" : "")
        .arg(magnitude / 10000)
        .arg(static_cast<qulonglong>(magnitude % 10000), 4, 10, QChar('0'));
}

namespace {

// The value record holds under name, read in place; null when it holds none.
// Records built for a posting hold their names in one order, so the entry at
// usualPlace is tried first.
const core::Variant& valueOf(const core::KeyedRecord& record, std::size_t usualPlace, const QString& name) {
    // Shared by all calls, so that a reference can be returned for a missing name as well. For a
    // name that is found, the reference points into the record and is good only as long as the
    // record is.
    static const core::Variant kNull;
    // usualPlace is only a guess to save the search. The name is compared before the value is
    // used, so records with another order of fields give the same result, only more slowly.
    if (usualPlace < record.size() && record.name(usualPlace) == name) return record.value(usualPlace);
    const qsizetype at = record.indexOf(name);
    return at >= 0 ? record.value(static_cast<std::size_t>(at)) : kNull;
}

CheckedLine checkedLine(const core::KeyedRecord& record, std::size_t place) {
    // Built once for all calls, so that a long list doesn't create these names again for each
    // record.
    static const QString kDate("FDate"), kExp("FExp"), kSettleType("FSettleTypeID"), kSettleCode("FSettleCode"),
        kDebit("FDebit"), kCredit("FCredit"), kFSource("FSource");
    CheckedLine line;
    dateText(valueOf(record, 0, kDate), place, line);
    line.summary = textValue(valueOf(record, 1, kExp), place, "FExp");
    const core::Variant& type = valueOf(record, 2, kSettleType);
    std::int64_t whole = 0;
    // A null or missing type is allowed and leaves settleTypeId empty, which is stored as NULL and
    // is distinct from a type 0.
    if (!type.isNull()) {
        if (!type.wholeNumber(whole)) refuseValue(place, "FSettleTypeID", "不是整数");
        line.settleTypeId = static_cast<std::int32_t>(whole);
    }
    line.settleCode = textValue(valueOf(record, 3, kSettleCode), place, "FSettleCode");
    line.debit = currencyValue(valueOf(record, 4, kDebit), place, "FDebit");
    line.credit = currencyValue(valueOf(record, 5, kCredit), place, "FCredit");
    if (!valueOf(record, 6, kFSource).wholeNumber(whole)) refuseValue(place, "FSource", "不是整数");
    line.source = static_cast<std::int32_t>(whole);
    return line;
}

}  // namespace

// Runs the same checks as append and writes nothing. The search for posted lines uses it to
// compare a record with a stored line field by field.
StatementLine LineData::lineOf(const core::KeyedRecord& record, std::size_t place) {
    const CheckedLine checked = checkedLine(record, place);
    StatementLine line;
    line.date = QString::fromLatin1(checked.dateText());
    line.summary = checked.summary;
    line.settleTypeId = checked.settleTypeId;
    line.settleCode = checked.settleCode;
    line.debit = checked.debit;
    line.credit = checked.credit;
    line.source = checked.source;
    return line;
}

std::vector<std::int64_t> LineData::keysOf(const core::KeyedRecordList& records) {
    std::vector<std::int64_t> keys;
    keys.reserve(records.count());
    // Keys come back in list order, one per record, so an index into the result is also the
    // record's index. The place passed on is one higher because messages count from 1.
    for (std::size_t i = 0; i < records.count(); ++i) keys.push_back(checkedLine(records.item(i), i + 1).key());
    return keys;
}

std::int64_t LineData::append(std::int32_t account, YearPeriod period, const QString& user,
                              const core::KeyedRecordList& records) {
    std::vector<CheckedLine> lines;
    lines.reserve(records.count());
    // A set, so that each settlement type is looked up once however many lines use it.
    std::set<std::int32_t> settleTypes;
    for (std::size_t i = 0; i < records.count(); ++i) {
        lines.push_back(checkedLine(records.item(i), i + 1));
        if (lines.back().settleTypeId) settleTypes.insert(*lines.back().settleTypeId);
    }

    AccountData accounts(store_);
    ProfileData profile(store_);
    std::int64_t posting = 0;
    // Runs inside store_.write, so the checks on account, period and settlement types see the
    // store in the same transaction that receives the lines.
    const auto postAll = [&] {
        if (!accounts.hasAccount(account))
            raise(kNotFound, kSource, QString("银行账户（FItemID=%1）不存在，没有引入任何数据！").arg(account));
        const std::int32_t count = profile.periodCount();
        if (period.period < 1 || period.period > count)
            raise(kRefused, kSource,
                  QString("期间 %1年%2期 不存在，没有引入任何数据！").arg(period.year).arg(period.period));
        for (std::int32_t type : settleTypes)
            if (!accounts.hasSettlementType(type))
                raise(kNotFound, kSource, QString("结算方式（FItemID=%1）不存在，没有引入任何数据！").arg(type));

        QDateTime now = QDateTime::currentDateTime();
        // A local time prints without its offset in Qt's ISO format. Fixing the offset keeps the
        // clock time and adds it to the text, as in 2024-05-01T09:30:00+08:00.
        now.setOffsetFromUtc(now.offsetFromUtc());
        const QString postedAt = now.toString(Qt::ISODate);
        std::int64_t debitTotal = 0, creditTotal = 0;
        // The totals are summed before the posting row goes in, since they are columns of it. The
        // built-ins report a sum that leaves the 64-bit range, so a wrapped total is never stored.
        for (const CheckedLine& line : lines) {
            if (__builtin_add_overflow(debitTotal, line.debit, &debitTotal) ||
                __builtin_add_overflow(creditTotal, line.credit, &creditTotal))
                raise(kRefused, kSource, "金额合计超出范围，没有引入任何数据！");
        }
        // RETURNING hands back the new id from the insert itself, so no second query is needed to
        // learn it.
        QSqlQuery head = store_.run(
            "INSERT INTO postings (posted_at, user_name, account, year, period, line_count, debit_total, credit_total)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
            {postedAt, user, account, period.year, period.period, static_cast<qlonglong>(lines.size()),
             static_cast<qlonglong>(debitTotal), static_cast<qlonglong>(creditTotal)});
        if (!head.next()) raise(kStoreFailed, kSource, "登记引入记录失败。");
        posting = head.value(0).toLongLong();
        // Ends the reading of the returned row before further statements run on the same
        // connection.
        head.finish();

        // Lines go in blocks of kBlock rows per statement, the values bound in
        // place: a million lines must cost neither a million statement
        // compilations nor a million statement starts (or round trips).
        const auto blockSql = [](std::size_t rows) {
            QString sql = "INSERT INTO statement_lines (posting, FDate, FExp, FSettleTypeID, FSettleCode, FDebit,"
                          " FCredit, FSource, line_key) VALUES ";
            for (std::size_t r = 0; r < rows; ++r)
                sql += r ? ", (?, ?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?, ?)";
            return sql;
        };

        // Where the engine has its own statement interface (SQLite, in
        // process), the values go to it directly: Qt's binding costs more
        // than the statement itself.
        const auto insertRows = [&](RowStatement& insert, std::size_t first, std::size_t rows) {
            for (std::size_t r = 0; r < rows; ++r) {
                const CheckedLine& line = lines[first + r];
                // Places count from 0 across the whole statement. The third row of a block (r = 2)
                // starts at 18, so its debit goes to 18 + 5 = 23.
                const int base = static_cast<int>(r * kLineValues);
                insert.bindInteger(base, posting);
                insert.bindUtf8(base + 1, line.dateText());
                insert.bindText(base + 2, line.summary);
                if (line.settleTypeId)
                    insert.bindInteger(base + 3, *line.settleTypeId);
                else
                    insert.bindNull(base + 3);
                insert.bindText(base + 4, line.settleCode);
                insert.bindInteger(base + 5, line.debit);
                insert.bindInteger(base + 6, line.credit);
                insert.bindInteger(base + 7, line.source);
                insert.bindInteger(base + 8, line.key());
            }
            store_.run(insert);
        };
        // An empty list still leaves its posting row, with a line count and totals of 0, and
        // append returns its id. The return also keeps blockSql from being asked for zero rows,
        // which would not be valid SQL.
        if (lines.empty()) return;
        // A null result means that the engine offers no such interface, and the Qt path below does
        // the work. The first statement is sized for a full block, or for the whole list when that
        // is shorter.
        if (std::unique_ptr<RowStatement> block = store_.prepareRows(blockSql(std::min(kBlock, lines.size())))) {
            std::size_t done = 0;
            for (; lines.size() - done >= kBlock; done += kBlock) insertRows(*block, done, kBlock);
            if (done < lines.size()) {
                // With 250 lines, two runs of the 100-row statement bring done to 200 and a 50-row
                // statement is prepared for the rest. With 40 lines done is still 0 and the first
                // statement already has 40 rows, so it is used as it is.
                if (done) block = store_.prepareRows(blockSql(lines.size() - done));
                insertRows(*block, done, lines.size() - done);
            }
            // Without this return the lines would be inserted a second time through Qt.
            return;
        }

        const QVariant postingValue(static_cast<qlonglong>(posting));
        // A null that still carries the integer type, so the driver is given the same type for the
        // column whether or not the line has a settlement type.
        const QVariant nullId(QMetaType(QMetaType::Int));
        const auto insertBlock = [&](QSqlQuery& insert, std::size_t first, std::size_t rows) {
            for (std::size_t r = 0; r < rows; ++r) {
                const CheckedLine& line = lines[first + r];
                const int base = static_cast<int>(r * kLineValues);
                insert.bindValue(base, postingValue);
                insert.bindValue(base + 1, QString::fromLatin1(line.dateText()));
                insert.bindValue(base + 2, line.summary);
                insert.bindValue(base + 3, line.settleTypeId ? QVariant(*line.settleTypeId) : nullId);
                insert.bindValue(base + 4, line.settleCode);
                insert.bindValue(base + 5, static_cast<qlonglong>(line.debit));
                insert.bindValue(base + 6, static_cast<qlonglong>(line.credit));
                insert.bindValue(base + 7, line.source);
                insert.bindValue(base + 8, static_cast<qlonglong>(line.key()));
            }
            store_.run(insert);
        };
        std::size_t done = 0;
        if (lines.size() >= kBlock) {
            QSqlQuery block = store_.prepare(blockSql(kBlock));
            for (; lines.size() - done >= kBlock; done += kBlock) insertBlock(block, done, kBlock);
        }
        // The remainder needs its own statement because the number of rows is part of the SQL
        // text. A list of an exact multiple of kBlock lines skips this.
        if (done < lines.size()) {
            QSqlQuery rest = store_.prepare(blockSql(lines.size() - done));
            insertBlock(rest, done, lines.size() - done);
        }
    };
    // posting is captured by reference and set inside the transaction, so it holds the new id once
    // write returns.
    store_.write(postAll);
    return posting;
}

std::vector<PostedLine> LineData::lines(const LineFilter& filter) {
    // The filter's columns belong to postings, hence the prefix of that table's alias in the join.
    const SqlConditions conditions = accountPeriodConditions(filter, "p.");
    // The values are read by position below, so the order of the selected columns must match the
    // indexes 0 to 12. Sorting by l.id within a posting gives list order because append inserts
    // the lines in that order.
    QSqlQuery query = store_.run(
        "SELECT l.posting, p.account, p.year, p.period, p.user_name, p.posted_at, l.FDate, l.FExp, l.FSettleTypeID,"
        " l.FSettleCode, l.FDebit, l.FCredit, l.FSource FROM statement_lines l JOIN postings p ON p.id = l.posting" +
            conditions.where + " ORDER BY l.posting, l.id",
        conditions.values);
    std::vector<PostedLine> result;
    while (query.next()) {
        PostedLine posted;
        posted.posting = query.value(0).toLongLong();
        posted.account = query.value(1).toInt();
        posted.year = query.value(2).toInt();
        posted.period = query.value(3).toInt();
        posted.user = query.value(4).toString();
        posted.postedAt = momentText(query.value(5));
        posted.line.date = dayTimeText(query.value(6));
        posted.line.summary = query.value(7).toString();
        // toInt would turn NULL into 0, so the null is tested first to keep a line without a type
        // apart from one with type 0.
        if (!query.value(8).isNull()) posted.line.settleTypeId = query.value(8).toInt();
        posted.line.settleCode = query.value(9).toString();
        posted.line.debit = query.value(10).toLongLong();
        posted.line.credit = query.value(11).toLongLong();
        posted.line.source = query.value(12).toInt();
        result.push_back(std::move(posted));
    }
    return result;
}

}  // namespace brevantor::suite
