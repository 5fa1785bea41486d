// Finding the lines of a posting's source that an account already holds as
// posted lines: the warning before the same statement goes in twice. Reads
// the account's line keys (numbers only), then the full fields of the few
// lines whose key matches, so that a million new lines against a million
// stored cost a scan of numbers. The source's lines are read for their keys
// once, then only those whose key matches again.
#pragma once

#include "core/KeyedRecordList.h"
#include "suite/Store.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/PostingLineSource.h"

#include <cstdint>
#include <vector>

namespace brevantor::suite {

// The places of lines equal to a line posted into account, in source order;
// each stored line matches one line at most, the earliest not yet matched.
// Refuses a line as append would.
std::vector<suiteapi::PostedMatch> findPostedLines(Store& store, std::int32_t account,
                                                   suiteapi::PostingLineSource& lines);
// The same inside a transaction the caller holds (a posting's), with the key
// of each line (LineData::summaryOf) already read.
std::vector<suiteapi::PostedMatch> findPostedLinesInTransaction(Store& store, std::int32_t account,
                                                                suiteapi::PostingLineSource& lines,
                                                                const std::vector<std::int64_t>& keys);

}  // namespace brevantor::suite
