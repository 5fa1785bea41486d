// Profile values, periods and users in the store.
#include "suite/ProfileData.h"

#include "suite/detail/StoreValues.h"
#include "suite/detail/SuiteError.h"

namespace brevantor::suite {
namespace {

// The component named in errors about profile values and period settings. Errors about period
// dates and users name other components, so those pass their own name to raise.
constexpr const char* kSource = "Sorrelgate.GLData";
// The default user is an ordinary profile value under this system name, not a mark in the users
// table.
constexpr const char* kSystem = "System";
constexpr const char* kCurrentUserKey = "CurrentUser";

// Used in messages only: {2024, 3} reads 2024年3期.
QString periodText(YearPeriod p) { return QString("%1年%2期").arg(p.year).arg(p.period); }

}  // namespace

// No value means there is no row; a row holding an empty text gives "".
std::optional<QString> ProfileData::value(const QString& system, const QString& key) {
    QSqlQuery query =
        store_.run("SELECT value FROM profile_values WHERE system_name = ? AND profile_key = ?", {system, key});
    if (!query.next()) return std::nullopt;
    return query.value(0).toString();
}

void ProfileData::setValue(const QString& system, const QString& key, const QString& value) {
    // Delete and insert replace the value whether or not a row was there, and the transaction
    // keeps the old value if the insert fails. setPeriods and setCurrentUser call this inside
    // their own write, so it depends on writes being nestable.
    store_.write([&] {
        store_.lock("profile_values");
        store_.run("DELETE FROM profile_values WHERE system_name = ? AND profile_key = ?", {system, key});
        store_.run("INSERT INTO profile_values (system_name, profile_key, value) VALUES (?, ?, ?)",
                   {system, key, value});
    });
}

std::int32_t ProfileData::wholeValue(const QString& system, const QString& key) {
    const auto text = value(system, key);
    if (!text)
        raise(kNotFound, kSource,
              "系统参数 " + system + "." + key + " 没有设置，请先用 brevantor suite period set 设置期间。");
    bool ok = false;
    // Spaces around the number are tolerated, but "12.0" and "" are refused, as is a number beyond
    // the range of int.
    const int n = text->trimmed().toInt(&ok);
    if (!ok) raise(kRefused, kSource, "系统参数 " + system + "." + key + " 不是整数：" + *text);
    return n;
}

// All checks come before the write, so a refusal leaves every value as it was. With a count of 12,
// periods 1 to 12 pass and 0 or 13 are refused, for the current and the latest period alike.
void ProfileData::setPeriods(YearPeriod current, std::int32_t count, std::optional<YearPeriod> max) {
    if (count < 1) raise(kRefused, kSource, QString("每年的期间数必须至少为 1（给出的是 %1）。").arg(count));
    if (current.period < 1 || current.period > count)
        raise(kRefused, kSource, QString("当前期间 %1 不在 1 至 %2 之间。").arg(current.period).arg(count));
    if (max && (max->period < 1 || max->period > count))
        raise(kRefused, kSource, QString("最大期间 %1 不在 1 至 %2 之间。").arg(max->period).arg(count));
    // The outer write makes the separate setValue calls one change; otherwise a failure halfway
    // could leave a new current period beside an old count.
    store_.write([&] {
        setValue(kCashManagement, kCurrentYearKey, QString::number(current.year));
        setValue(kCashManagement, kCurrentPeriodKey, QString::number(current.period));
        setValue(kCashManagement, kPeriodCountKey, QString::number(count));
        // Without max the stored latest period stays, and maxPeriod goes on returning it.
        if (max) {
            setValue(kCashManagement, kMaxYearKey, QString::number(max->year));
            setValue(kCashManagement, kMaxPeriodKey, QString::number(max->period));
        }
    });
}

YearPeriod ProfileData::currentPeriod() {
    return {wholeValue(kCashManagement, kCurrentYearKey), wholeValue(kCashManagement, kCurrentPeriodKey)};
}

YearPeriod ProfileData::maxPeriod() {
    // Both halves must be set; a year without a period, or the reverse, counts as no latest
    // period.
    if (value(kCashManagement, kMaxYearKey) && value(kCashManagement, kMaxPeriodKey))
        return {wholeValue(kCashManagement, kMaxYearKey), wholeValue(kCashManagement, kMaxPeriodKey)};
    return currentPeriod();
}

std::optional<std::pair<QDate, QDate>> ProfileData::explicitDates(YearPeriod period) {
    QSqlQuery query = store_.run("SELECT first_day, last_day FROM period_dates WHERE year = ? AND period = ?",
                                 {period.year, period.period});
    if (!query.next()) return std::nullopt;
    return std::pair{QDate::fromString(query.value(0).toString(), Qt::ISODate),
                     QDate::fromString(query.value(1).toString(), Qt::ISODate)};
}

std::vector<std::pair<YearPeriod, std::pair<QDate, QDate>>> ProfileData::explicitPeriodDates() {
    std::vector<std::pair<YearPeriod, std::pair<QDate, QDate>>> periods;
    QSqlQuery query = store_.run("SELECT year, period, first_day, last_day FROM period_dates ORDER BY year, period");
    while (query.next())
        periods.push_back({{query.value(0).toInt(), query.value(1).toInt()},
                           {QDate::fromString(dayText(query.value(2)), Qt::ISODate),
                            QDate::fromString(dayText(query.value(3)), Qt::ISODate)}});
    return periods;
}

// Explicit dates win and are looked up first, before the period count is even read. Otherwise
// {2024, 2} with 12 periods runs from 2024-02-01 to one month later less a day, 2024-02-29.
std::pair<QDate, QDate> ProfileData::periodDates(YearPeriod period) {
    if (auto dates = explicitDates(period)) return *dates;
    const std::int32_t count = periodCount();
    if (period.period < 1 || period.period > count)
        raise(kNotFound, "Velmorran.CMData", "期间 " + periodText(period) + " 不存在。");
    // Only with 12 periods does a period number equal a month; with 13, say, each period needs
    // explicit dates.
    if (count != 12)
        raise(kNotFound, "Velmorran.CMData", "期间 " + periodText(period) + " 没有设置起止日期。");
    // The period is known to be 1 to 12 here, so only the year can make the date invalid, as year
    // 0 does.
    const QDate first(period.year, period.period, 1);
    if (!first.isValid()) raise(kNotFound, "Velmorran.CMData", "期间 " + periodText(period) + " 不存在。");
    return {first, first.addMonths(1).addDays(-1)};
}

QDate ProfileData::firstDay(YearPeriod period) { return periodDates(period).first; }
QDate ProfileData::lastDay(YearPeriod period) { return periodDates(period).second; }

void ProfileData::setPeriodDates(YearPeriod period, QDate first, QDate last) {
    // A period of a single day is allowed, since first may equal last.
    if (!first.isValid() || !last.isValid() || last < first)
        raise(kRefused, "Velmorran.CMData", "期间 " + periodText(period) + " 的起止日期无效。");
    store_.write([&] {
        // The lock comes before the overlap check, so two writers cannot both find the same days
        // free and then both store them.
        store_.lock("period_dates");
        // No day may belong to two periods.
        QSqlQuery overlapping = store_.run(
            "SELECT year, period, first_day, last_day FROM period_dates WHERE first_day <= ? AND last_day >= ?"
            " AND NOT (year = ? AND period = ?) ORDER BY first_day",
            {last.toString(Qt::ISODate), first.toString(Qt::ISODate), period.year, period.period});
        // Two ranges overlap when each starts no later than the other ends, both end days counted.
        // With 2024-01-01 to 2024-01-31 stored, a new period from 2024-01-31 to 2024-02-27 is
        // refused for the one shared day. The period's own row is left out of the search, so its
        // dates can be changed.
        if (overlapping.next())
            raise(kRefused, "Velmorran.CMData",
                  "期间 " + periodText(period) + " 的日期 " + first.toString(Qt::ISODate) + " 至 " +
                      last.toString(Qt::ISODate) + " 与期间 " +
                      periodText({overlapping.value(0).toInt(), overlapping.value(1).toInt()}) + "（" +
                      dayText(overlapping.value(2)) + " 至 " + dayText(overlapping.value(3)) + "）重叠。");
        // Ends the select before the same table is changed below.
        overlapping.finish();
        store_.run("DELETE FROM period_dates WHERE year = ? AND period = ?", {period.year, period.period});
        store_.run("INSERT INTO period_dates (year, period, first_day, last_day) VALUES (?, ?, ?, ?)",
                   {period.year, period.period, first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
    });
}

void ProfileData::setCurrentUser(const QString& user) {
    if (user.trimmed().isEmpty()) raise(kRefused, "Olvistane.ClientBase", "用户名不能为空。");
    store_.write([&] {
        store_.lock("users");
        // Deleting first keeps a user who is already known from getting a second row.
        store_.run("DELETE FROM users WHERE user_name = ?", {user});
        store_.run("INSERT INTO users (user_name) VALUES (?)", {user});
        setValue(kSystem, kCurrentUserKey, user);
    });
}

QString ProfileData::currentUser() { return value(kSystem, kCurrentUserKey).value_or(QString()); }

QStringList ProfileData::users() {
    QStringList names;
    QSqlQuery query = store_.run("SELECT user_name FROM users ORDER BY user_name");
    while (query.next()) names << query.value(0).toString();
    return names;
}

}  // namespace brevantor::suite
