// The lines of a posting as the bank-statement server pulls them, one at a
// time, instead of a list that holds a record per line: a million-line
// statement is posted straight from where its lines are kept (the result
// grid, or a list), and only the line being posted is in memory.
#pragma once

#include "core/KeyedRecordList.h"

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace brevantor::suiteapi {

// One line's seven fields, as a posted record holds them (FDate, FExp,
// FSettleTypeID, FSettleCode, FDebit, FCredit, FSource), already of their
// kinds. The texts are views that stay valid until the source's next line().
struct PostingLine {
    double date = 0;                           // FDate: days since 1899-12-30, the time of day as the fraction
    QStringView summary;                       // FExp
    std::optional<std::int32_t> settleTypeId;  // FSettleTypeID; none for a line without settlement type
    QStringView settleCode;                    // FSettleCode
    std::int64_t debit = 0;                    // FDebit, in ten-thousandths
    std::int64_t credit = 0;                   // FCredit, in ten-thousandths
    std::int32_t source = 0;                   // FSource
};

// The lines of one posting, their number known before the first is read so
// that the server can record it and report progress. The server may read a
// line more than once and out of order (a look for lines already posted, a
// transaction that starts again), so line() reads it from where it is kept
// each time. A line that cannot be read throws, and the posting keeps
// nothing.
class PostingLineSource {
public:
    virtual ~PostingLineSource() = default;
    virtual std::size_t lineCount() const = 0;
    // The line at place (from 0, below lineCount()).
    virtual PostingLine line(std::size_t place) = 0;
    // Told by the server once the lines are kept: the posting that holds
    // them, which BankNoteUndo takes back. A dry run, a posting refused or
    // rolled back, and one that kept no line tell nothing.
    virtual void postedAs(std::int64_t posting) { (void)posting; }
};

// The records of every line of lines, as the import run builds them: the
// seven names in that order, FDate a date, the texts texts, FSettleTypeID a
// 32-bit whole number or null, the amounts currency, FSource a 16-bit whole
// number (32-bit when it does not fit). For a server that takes only lists.
core::KeyedRecordList recordsOf(PostingLineSource& lines);

}  // namespace brevantor::suiteapi
