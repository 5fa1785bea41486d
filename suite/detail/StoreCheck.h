// The integrity check of a store: the engine's own check (SQLite's
// integrity_check and foreign_key_check, PostgreSQL's constraints all
// validated) and the store's own rules that no constraint states: every
// posting holds as many lines as it says, no line without its posting, every
// scheme one row per target field.
#pragma once

#include "suite/Store.h"

#include <QStringList>

namespace brevantor::suite {

// What is wrong with store, one text per finding; empty when it is sound.
QStringList integrityProblems(Store& store);

}  // namespace brevantor::suite
