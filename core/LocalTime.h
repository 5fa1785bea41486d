// Stored times in the messages and notes a person reads: the machine's own
// zone in a plain form ("2027-01-04 14:10:40"), as a cashier reads a clock,
// while the JSON fields of times keep the stored ISO form for scripts.
#pragma once

#include <QString>

namespace brevantor::core {

// isoTime (ISO 8601 with its offset from UTC, as the store keeps times) in
// local time as "yyyy-MM-dd HH:mm:ss"; a text that is no such time is
// returned as it is.
QString localTimeText(const QString& isoTime);

}  // namespace brevantor::core
