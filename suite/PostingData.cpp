// Postings in the store: the list and the taking back.
#include "suite/PostingData.h"

#include "core/LocalTime.h"
#include "suite/SqlConditions.h"
#include "suite/detail/StoreValues.h"
#include "suite/detail/SuiteError.h"

#include <QDateTime>

namespace brevantor::suite {
namespace {

// Lists postings and takes one back. Both operations read rows through the same column list and
// recordOf, so a posting looks the same in the list and as the result of undo. Taking back deletes
// the posting's lines but keeps its row, marked with time and user.
constexpr const char* kSource = "Ferrowind.BankNoteUpdate";

// recordOf reads by position, so a change in this order must be made there too. The text stops
// after the table name so that callers can append their own conditions.
const char* const kColumns =
    "SELECT id, posted_at, user_name, account, year, period, line_count, debit_total, credit_total, undone_at,"
    " undone_by FROM postings";

PostingRecord recordOf(const QSqlQuery& query) {
    PostingRecord posting;
    posting.id = query.value(0).toLongLong();
    posting.postedAt = momentText(query.value(1));
    posting.user = query.value(2).toString();
    posting.account = query.value(3).toInt();
    posting.year = query.value(4).toInt();
    posting.period = query.value(5).toInt();
    posting.lineCount = query.value(6).toLongLong();
    posting.debit = query.value(7).toLongLong();
    posting.credit = query.value(8).toLongLong();
    // undone_at alone decides whether a posting counts as taken back; undoneBy is filled only
    // along with it.
    if (!query.value(9).isNull()) {
        posting.undoneAt = momentText(query.value(9));
        posting.undoneBy = query.value(10).toString();
    }
    return posting;
}

}  // namespace

std::vector<PostingRecord> PostingData::postings(const PostingFilter& filter) {
    const SqlConditions conditions = accountPeriodConditions(filter, "");
    QSqlQuery query = store_.run(kColumns + conditions.where + " ORDER BY id", conditions.values);
    std::vector<PostingRecord> result;
    while (query.next()) result.push_back(recordOf(query));
    return result;
}

PostingRecord PostingData::undo(std::int64_t id, const QString& user) {
    PostingRecord undone;
    store_.write([&] {
        store_.lock("postings");
        QSqlQuery found = store_.run(kColumns + QString(" WHERE id = ?"), {static_cast<qlonglong>(id)});
        if (!found.next()) raise(kNotFound, kSource, QString("引入记录 %1 不存在。").arg(id));
        PostingRecord posting = recordOf(found);
        found.finish();
        if (posting.undoneAt)
            raise(kRefused, kSource,
                  QString("引入记录 %1 已经在 %2 由 %3 撤销，不能再次撤销。").arg(id).arg(core::localTimeText(*posting.undoneAt), posting.undoneBy));
        QDateTime now = QDateTime::currentDateTime();
        now.setOffsetFromUtc(now.offsetFromUtc());
        const QString undoneAt = now.toString(Qt::ISODate);
        store_.run("DELETE FROM statement_lines WHERE posting = ?", {static_cast<qlonglong>(id)});
        store_.run("UPDATE postings SET undone_at = ?, undone_by = ? WHERE id = ?",
                   {undoneAt, user, static_cast<qlonglong>(id)});
        QSqlQuery after = store_.run(kColumns + QString(" WHERE id = ?"), {static_cast<qlonglong>(id)});
        if (!after.next()) raise(kStoreFailed, kSource, "撤销引入记录失败。");
        undone = recordOf(after);
    });
    return undone;
}

}  // namespace brevantor::suite
