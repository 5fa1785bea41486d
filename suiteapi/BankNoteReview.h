// The bank-statement server's second look at a posting, beside Append:
// CheckAppend runs every check that Append makes without keeping anything,
// for a dry run, and FindPosted finds the lines of a list that the account
// already holds, for the warning before a line goes in twice. Append itself
// stays as it is.
#pragma once

#include "core/KeyedRecordList.h"
#include "suiteapi/SuiteObject.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brevantor::suiteapi {

// A record of the list that is already posted: its place in the list (from
// 0) and the posting that holds the equal line.
struct PostedMatch {
    std::size_t place = 0;
    std::int64_t posting = 0;
    QString postedAt;  // when that posting went in (ISO date and time with the offset from UTC)
};

class BankNoteReview : public SuiteObject {
public:
    // Everything Append(propsString, …, lines, 1) would do, in one
    // transaction that is rolled back: throws what Append would throw and
    // otherwise leaves the store as it was.
    virtual void CheckAppend(const QString& propsString, std::int32_t accountItemId, std::int32_t year,
                             std::int32_t period, const QString& userName, const core::KeyedRecordList& lines) = 0;

    // The records of lines equal to a line already posted into the account
    // (date, summary, settlement type, settlement number and both amounts),
    // in list order. A stored line matches one record only: a record that
    // appears twice in the list is found twice only when the account holds
    // it twice.
    virtual std::vector<PostedMatch> FindPosted(const QString& propsString, std::int32_t accountItemId,
                                                const core::KeyedRecordList& lines) = 0;
};

}  // namespace brevantor::suiteapi
