// Dates read back from either engine, as one text.
#include "suite/detail/StoreValues.h"

#include <QDate>
#include <QDateTime>

namespace brevantor::suite {

// A QDateTime loses its time of day here; text passes through unchanged, and a null value comes
// out as an empty string.
QString dayText(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date().toString(Qt::ISODate);
    return value.toString();
}

QString dayTimeText(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(Qt::ISODate);
    if (value.typeId() != QMetaType::QDateTime) return value.toString();
    const QDateTime moment = value.toDateTime();
    const QString day = moment.date().toString(Qt::ISODate);
    // Midnight counts as no time of day: 5 March at 00:00 gives "2024-03-05", at 08:30
    // "2024-03-05T08:30:00".
    if (moment.time() == QTime(0, 0)) return day;
    return day + "T" + moment.time().toString(Qt::ISODate);
}

QString momentText(const QVariant& value) {
    if (value.typeId() != QMetaType::QDateTime) return value.toString();
    QDateTime local = value.toDateTime().toLocalTime();
    // Qt's ISO format writes no offset for a plain local time, so the same clock reading is tied
    // to its own offset first; a zero offset prints as "Z".
    local.setOffsetFromUtc(local.offsetFromUtc());
    return local.toString(Qt::ISODate);
}

}  // namespace brevantor::suite
