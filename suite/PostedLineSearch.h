// Finding the records of a list that an account already holds as posted
// lines: the warning before the same statement goes in twice. Reads the
// account's line keys (numbers only), then the full fields of the few lines
// whose key matches, so that a million new lines against a million stored
// cost a scan of numbers.
#pragma once

#include "core/KeyedRecordList.h"
#include "suite/Store.h"
#include "suiteapi/BankNoteReview.h"

#include <cstdint>
#include <vector>

namespace brevantor::suite {

// The records of lines equal to a line posted into account, in list order;
// each stored line matches one record at most, the earliest not yet matched.
// Refuses a record as append would.
std::vector<suiteapi::PostedMatch> findPostedLines(Store& store, std::int32_t account,
                                                   const core::KeyedRecordList& lines);
// The same inside a transaction the caller holds (a posting's).
std::vector<suiteapi::PostedMatch> findPostedLinesInTransaction(Store& store, std::int32_t account,
                                                                const core::KeyedRecordList& lines);

}  // namespace brevantor::suite
