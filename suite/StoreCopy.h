// Moving all data of one store into another, e.g. a desk's SQLite file into
// a new shared PostgreSQL database: every table, every row, the same keys,
// read from one consistent view of the source and written in one transaction
// on the target, which must hold no data yet.
#pragma once

#include "suite/Store.h"

#include <QString>

#include <utility>
#include <vector>

namespace brevantor::suite {

// Rows copied per table, in the order the tables were copied.
using CopyCounts = std::vector<std::pair<QString, qint64>>;

// Copies everything of from into to; refuses (kRefused) a target that holds
// data, and the same store as both.
CopyCounts copyStore(Store& from, Store& to);

}  // namespace brevantor::suite
