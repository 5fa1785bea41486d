// The bank-statement server's second look at a posting, beside Append:
// AppendChecked posts with a look for lines the account already holds in the
// same transaction, or runs everything and keeps nothing (a dry run), and
// FindPosted finds the lines of a list that the account already holds, for
// the warning before a line goes in twice. Append itself stays as it is.
// Each also takes a source it pulls the lines from, in place of the list.
#pragma once

#include "core/KeyedRecordList.h"
#include "suiteapi/PostingLineSource.h"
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

// What AppendChecked does with records equal to lines already posted.
enum class PostedLines : std::int16_t {
    Post = 0,    // post them again
    Refuse = 1,  // post nothing when there are any
    Skip = 2,    // post only the others
};

class BankNoteReview : public SuiteObject {
public:
    // Append(propsString, …, lines, 1) with the look for lines already posted
    // (as FindPosted) in the same transaction, so that two imports of one
    // file at once cannot both post it: throws what Append would throw;
    // returns the records already posted; posts as postedLines says; with
    // keep false everything is rolled back (a dry run). On return lines
    // holds what was (or would have been) posted.
    virtual std::vector<PostedMatch> AppendChecked(const QString& propsString, std::int32_t accountItemId,
                                                   std::int32_t year, std::int32_t period, const QString& userName,
                                                   core::KeyedRecordList& lines, PostedLines postedLines,
                                                   bool keep) = 0;

    // The records of lines equal to a line already posted into the account
    // (date, summary, settlement type, settlement number and both amounts),
    // in list order. A stored line matches one record only: a record that
    // appears twice in the list is found twice only when the account holds
    // it twice.
    virtual std::vector<PostedMatch> FindPosted(const QString& propsString, std::int32_t accountItemId,
                                                const core::KeyedRecordList& lines) = 0;

    // AppendChecked on the lines of source (places from 0 in source order),
    // without a list. What was (or would have been) posted is every line of
    // source but, with PostedLines::Skip, those at the places returned. A
    // server that takes only lists is handed their records.
    virtual std::vector<PostedMatch> AppendCheckedFrom(const QString& propsString, std::int32_t accountItemId,
                                                       std::int32_t year, std::int32_t period,
                                                       const QString& userName, PostingLineSource& lines,
                                                       PostedLines postedLines, bool keep) {
        core::KeyedRecordList records = recordsOf(lines);
        return AppendChecked(propsString, accountItemId, year, period, userName, records, postedLines, keep);
    }

    // FindPosted on the lines of source, without a list.
    virtual std::vector<PostedMatch> FindPostedFrom(const QString& propsString, std::int32_t accountItemId,
                                                    PostingLineSource& lines) {
        return FindPosted(propsString, accountItemId, recordsOf(lines));
    }
};

}  // namespace brevantor::suiteapi
