// Values read back from a store as the suite hands them on. SQLite gives
// dates back as the ISO text they were written as, PostgreSQL as QDate and
// QDateTime; both become the same text here.
#pragma once

#include <QString>
#include <QVariant>

namespace brevantor::suite {

// A calendar day: yyyy-MM-dd.
QString dayText(const QVariant& value);
// A day, with "THH:mm:ss" when it has a time of day other than midnight.
QString dayTimeText(const QVariant& value);
// A moment with its offset from UTC: yyyy-MM-ddTHH:mm:ss+08:00, in local time.
QString momentText(const QVariant& value);

}  // namespace brevantor::suite
