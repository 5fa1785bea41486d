// Stored times in local time for messages and notes.
#include "core/LocalTime.h"

#include <QDateTime>

namespace brevantor::core {

QString localTimeText(const QString& isoTime) {
    const QDateTime time = QDateTime::fromString(isoTime, Qt::ISODateWithMs);
    if (!time.isValid()) return isoTime;
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace brevantor::core
