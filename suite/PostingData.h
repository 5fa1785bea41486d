// The postings of a store as things a user can see and take back: each
// accepted Append is one posting (when, who, account, period, its line count
// and amount totals). Taking a posting back removes its lines in one
// transaction and records who did it when; the posting stays, marked.
#pragma once

#include "suite/SqlConditions.h"
#include "suite/Store.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brevantor::suite {

struct PostingRecord {
    std::int64_t id = 0;
    QString postedAt;  // ISO date and time with the offset from UTC
    QString user;
    std::int32_t account = 0;
    std::int32_t year = 0;
    std::int32_t period = 0;
    std::int64_t lineCount = 0;
    std::int64_t debit = 0;   // ten-thousandths
    std::int64_t credit = 0;  // ten-thousandths
    std::optional<QString> undoneAt;  // when it was taken back; none while it stands
    QString undoneBy;
};

using PostingFilter = AccountPeriodFilter;

class PostingData {
public:
    explicit PostingData(Store& store) : store_(store) {}

    // The postings filter selects, by id.
    std::vector<PostingRecord> postings(const PostingFilter& filter);

    // Takes posting id back for user: its lines go, the posting is marked.
    // Refuses an id that is not a posting, or one already taken back.
    // Returns the posting as it now is.
    PostingRecord undo(std::int64_t id, const QString& user);

private:
    Store& store_;
};

}  // namespace brevantor::suite
