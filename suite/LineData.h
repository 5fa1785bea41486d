// Posted statement lines of a store. A posting takes all the lines of its
// source in one transaction, all of them or nothing, and is recorded as one
// posting (time, user, account, period, number of lines) that its lines
// refer to. A list of records posts through a source over it.
#pragma once

#include "core/KeyedRecordList.h"
#include "suite/ProfileData.h"
#include "suite/SqlConditions.h"
#include "suite/Store.h"
#include "suiteapi/PostingLineSource.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brevantor::suite {

class AccountData;

// One line as stored: the seven fields of the posted record, amounts in
// ten-thousandths, the date as ISO text.
struct StatementLine {
    QString date;                              // FDate, yyyy-MM-dd (with the time when it has one)
    QString summary;                           // FExp
    std::optional<std::int32_t> settleTypeId;  // FSettleTypeID; none for a line without settlement type
    QString settleCode;                        // FSettleCode
    std::int64_t debit = 0;                    // FDebit
    std::int64_t credit = 0;                   // FCredit
    std::int32_t source = 0;                   // FSource
};

// A stored line with where it belongs and who posted it when.
struct PostedLine {
    std::int64_t posting = 0;
    std::int32_t account = 0;
    std::int32_t year = 0;
    std::int32_t period = 0;
    QString user;
    QString postedAt;  // ISO date and time with the offset from UTC
    StatementLine line;
};

using LineFilter = AccountPeriodFilter;

// What a posting must know of its lines before the first goes in: how many
// there are, the settlement types they name and the amounts' totals.
struct LineSummary {
    std::size_t count = 0;
    std::vector<std::int32_t> settleTypes;  // ascending, each once
    std::int64_t debitTotal = 0;
    std::int64_t creditTotal = 0;
    bool totalsOverflow = false;  // a total left the 64-bit range (the totals are then incomplete)
};

class LineData {
public:
    explicit LineData(Store& store) : store_(store) {}

    // The line of one posted record; refuses a record whose values are
    // missing or of the wrong kind, naming its place (from 1) in the list.
    static StatementLine lineOf(const core::KeyedRecord& record, std::size_t place);
    // The line at place (from 0) of lines as append stores it; refuses a
    // line as append does.
    static StatementLine lineOf(suiteapi::PostingLineSource& lines, std::size_t place);
    // Reads every line of lines in order, refusing the first that append
    // would refuse; with keys, each line's key (LineKey.h) goes there.
    static LineSummary summaryOf(suiteapi::PostingLineSource& lines, std::vector<std::int64_t>* keys = nullptr);

    // Posts lines for account in period; refuses a line whose values are
    // missing or of the wrong kind before anything is written, then an
    // unknown account, a period outside the year's periods and an unknown
    // settlement type. Each line is read from lines when it goes in; no more
    // than a block of them is held. Returns the posting's id. Inside a
    // transaction of the caller's, part of it.
    std::int64_t append(std::int32_t account, YearPeriod period, const QString& user,
                        suiteapi::PostingLineSource& lines);
    // The same with the summary of lines already read (inside a transaction
    // of the caller's) and, when given, their keys as summaryOf gave them,
    // so that no key is computed twice.
    std::int64_t append(std::int32_t account, YearPeriod period, const QString& user,
                        suiteapi::PostingLineSource& lines, const LineSummary& summary,
                        const std::vector<std::int64_t>* keys = nullptr);
    // The records of lines, through a source over the list.
    std::int64_t append(std::int32_t account, YearPeriod period, const QString& user,
                        const core::KeyedRecordList& lines);

    // The lines filter selects, posting by posting, each posting's lines in
    // list order.
    std::vector<PostedLine> lines(const LineFilter& filter);

    // append of lines for a caller already inside a transaction: the
    // posting row first, then every line checked, totalled and bound in one
    // walk, the row's totals last. Refuses as append does, in its order.
    std::int64_t appendInOneWalk(std::int32_t account, YearPeriod period, const QString& user,
                                 suiteapi::PostingLineSource& lines);

private:
    std::int64_t insertPosting(std::int32_t account, YearPeriod period, const QString& user, std::size_t count,
                               std::int64_t debitTotal, std::int64_t creditTotal);
    static void refuseUnknownTypesAndOverflow(AccountData& accounts, const LineSummary& summary);

    Store& store_;
};

// Currency in ten-thousandths as text with four decimals: 1234.5000, -50.0000.
QString currencyText(std::int64_t tenThousandths);

}  // namespace brevantor::suite
