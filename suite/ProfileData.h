// The suite's own settings in a store: the profile values of cash management
// (current year and period, period count, latest period), the period
// calendar, the users and which of them is logged on by default.
#pragma once

#include "suite/Store.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace brevantor::suite {

inline constexpr const char* kCashManagement = "CM";
inline constexpr const char* kCurrentYearKey = "IECurrentYear";
inline constexpr const char* kCurrentPeriodKey = "IECurrentPeriod";
inline constexpr const char* kPeriodCountKey = "IEPeriodCount";
inline constexpr const char* kMaxYearKey = "IEMaxYear";
inline constexpr const char* kMaxPeriodKey = "IEMaxPeriod";

struct YearPeriod {
    std::int32_t year = 0;
    std::int32_t period = 0;
};

class ProfileData {
public:
    explicit ProfileData(Store& store) : store_(store) {}

    std::optional<QString> value(const QString& system, const QString& key);
    void setValue(const QString& system, const QString& key, const QString& value);
    // A profile value that must be set and hold a whole number.
    std::int32_t wholeValue(const QString& system, const QString& key);

    // The current period and the period count; max, when given, becomes the
    // suite's latest period. Refuses a period outside 1 … count.
    void setPeriods(YearPeriod current, std::int32_t count, std::optional<YearPeriod> max);
    std::int32_t periodCount() { return wholeValue(kCashManagement, kPeriodCountKey); }
    YearPeriod currentPeriod();
    // The latest period set, or the current period when none was.
    YearPeriod maxPeriod();

    // First and last day of a period: its explicit dates, else calendar
    // months in a year of 12 periods; refused otherwise.
    QDate firstDay(YearPeriod period);
    QDate lastDay(YearPeriod period);
    // Refuses dates that are no dates, a first day after the last, and days
    // that another period's explicit dates already hold.
    void setPeriodDates(YearPeriod period, QDate first, QDate last);
    // The periods given explicit dates, in order of year and period.
    std::vector<std::pair<YearPeriod, std::pair<QDate, QDate>>> explicitPeriodDates();

    // Adds user when new and makes it the one logged on by default.
    void setCurrentUser(const QString& user);
    // The default user; "" when none was set.
    QString currentUser();
    QStringList users();

private:
    std::optional<std::pair<QDate, QDate>> explicitDates(YearPeriod period);
    std::pair<QDate, QDate> periodDates(YearPeriod period);

    Store& store_;
};

}  // namespace brevantor::suite
