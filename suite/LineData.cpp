// Posting statement lines: the posting row and the lines' inserts (a
// prepared statement run once per block of lines, each line read from its
// source, checked and keyed as it is bound) run in one transaction. Where
// nothing has to be known of the lines before the first goes in, one walk
// over them checks, totals and binds them; otherwise (lines looked for among
// those posted first) the lines are read once for the summary and their
// keys, then again as they go in.
#include "suite/LineData.h"

#include "suite/AccountData.h"
#include "suite/detail/CheckedLine.h"
#include "suite/detail/RecordLineSource.h"
#include "suite/SqlConditions.h"
#include "suite/detail/StoreValues.h"
#include "suite/detail/SuiteError.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <optional>

namespace brevantor::suite {
namespace {

constexpr const char* kSource = "Ferrowind.BankNoteUpdate";
constexpr std::size_t kLineValues = 9;  // bound values per line
constexpr std::size_t kBlock = 100;     // lines per INSERT (900 values, below every engine's limit)
constexpr std::size_t kManyLines = 10000;  // a posting from which the store is set for many rows

// The posting's totals and settlement types taken line by line. With
// accounts, each type is looked up in the store when first met, so that a
// line naming one the store does not know is never inserted.
struct SummaryWalk {
    LineSummary& summary;
    AccountData* accounts = nullptr;
    bool unknownType = false;  // a line named a type the store does not know
    std::optional<std::int32_t> lastType;

    void add(const CheckedLine& line) {
        // The types a posting names are few and mostly the line before's: a
        // sorted list looked up only when the type changes.
        if (line.settleTypeId && line.settleTypeId != lastType) {
            lastType = line.settleTypeId;
            std::vector<std::int32_t>& types = summary.settleTypes;
            const auto at = std::lower_bound(types.begin(), types.end(), *lastType);
            if (at == types.end() || *at != *lastType) {
                types.insert(at, *lastType);
                if (accounts && !accounts->hasSettlementType(*lastType)) unknownType = true;
            }
        }
        if (!summary.totalsOverflow && (__builtin_add_overflow(summary.debitTotal, line.debit, &summary.debitTotal) ||
                                        __builtin_add_overflow(summary.creditTotal, line.credit, &summary.creditTotal)))
            summary.totalsOverflow = true;
    }
};

// Never a null QString: the text columns hold no nulls.
QString boundText(QStringView text) { return text.isEmpty() ? QString("") : text.toString(); }

QString blockSql(std::size_t rows) {
    QString sql = "INSERT INTO statement_lines (posting, FDate, FExp, FSettleTypeID, FSettleCode, FDebit,"
                  " FCredit, FSource, line_key) VALUES ";
    for (std::size_t r = 0; r < rows; ++r) sql += r ? ", (?, ?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

// The lines of a posting into statement_lines, in blocks of kBlock rows per
// statement with the values bound in place: a million lines must cost
// neither a million statement compilations nor a million statement starts
// (or round trips). One statement serves every full block; the part block
// at the end, whose size the line count gives, has its own.
class LineInserts {
public:
    // keys: each line's key, by place; none: each computed as its line goes
    // in. walk, when given, takes every line as it goes in.
    LineInserts(Store& store, std::int64_t posting, suiteapi::PostingLineSource& lines, std::size_t count,
                const std::vector<std::int64_t>* keys, SummaryWalk* walk = nullptr)
        : store_(store), posting_(posting), lines_(lines), count_(count), keys_(keys), walk_(walk) {}

    void run() {
        if (count_ == 0) return;
        if (count_ >= kManyLines) store_.expectManyRows();
        runBlocks();
        // A line named a type the store does not know: nothing more goes in,
        // but the rest is still read and checked, so that a line refused
        // later is refused before the type.
        if (stoppedAt_) {
            for (std::size_t place = *stoppedAt_; place < count_; ++place) lineAt(place);
        }
    }

private:
    // Whether the block just bound must not go in: the lines from `next`
    // on are then only read.
    bool stopsBefore(std::size_t next) {
        if (!walk_ || !walk_->unknownType) return false;
        stoppedAt_ = next;
        return true;
    }

    void runBlocks() {
        // Where the engine has its own statement interface (SQLite, in
        // process), the values go to it directly: Qt's binding costs more
        // than the statement itself.
        if (std::unique_ptr<RowStatement> block = store_.prepareRows(blockSql(std::min(kBlock, count_)))) {
            std::size_t done = 0;
            for (; count_ - done >= kBlock && !stoppedAt_; done += kBlock) insertRows(*block, done, kBlock);
            if (done < count_ && !stoppedAt_) {
                if (done) block = store_.prepareRows(blockSql(count_ - done));
                insertRows(*block, done, count_ - done);
            }
            return;
        }
        std::size_t done = 0;
        if (count_ >= kBlock) {
            QSqlQuery block = store_.prepare(blockSql(kBlock));
            for (; count_ - done >= kBlock && !stoppedAt_; done += kBlock) insertBlock(block, done, kBlock);
        }
        if (done < count_ && !stoppedAt_) {
            QSqlQuery rest = store_.prepare(blockSql(count_ - done));
            insertBlock(rest, done, count_ - done);
        }
    }

    CheckedLine lineAt(std::size_t place) {
        CheckedLine line = checkedLine(lines_.line(place), place + 1);
        if (walk_) walk_->add(line);
        return line;
    }
    std::int64_t keyAt(std::size_t place, const CheckedLine& line) const {
        return keys_ ? (*keys_)[place] : line.key();
    }

    // The statement takes the texts (UTF-8) as they are bound; the dates it
    // only references, so each row of the block keeps its own.
    void insertRows(RowStatement& insert, std::size_t first, std::size_t rows) {
        for (std::size_t r = 0; r < rows; ++r) {
            const CheckedLine line = lineAt(first + r);
            const int base = static_cast<int>(r * kLineValues);
            dates_[r] = line.date;
            insert.bindInteger(base, posting_);
            insert.bindUtf8(base + 1, {dates_[r].data(), line.dateSize});
            insert.bindText(base + 2, line.summary);
            if (line.settleTypeId)
                insert.bindInteger(base + 3, *line.settleTypeId);
            else
                insert.bindNull(base + 3);
            insert.bindText(base + 4, line.settleCode);
            insert.bindInteger(base + 5, line.debit);
            insert.bindInteger(base + 6, line.credit);
            insert.bindInteger(base + 7, line.source);
            insert.bindInteger(base + 8, keyAt(first + r, line));
        }
        if (stopsBefore(first + rows)) return;
        store_.run(insert);
    }

    void insertBlock(QSqlQuery& insert, std::size_t first, std::size_t rows) {
        const QVariant postingValue(static_cast<qlonglong>(posting_));
        const QVariant nullId(QMetaType(QMetaType::Int));
        for (std::size_t r = 0; r < rows; ++r) {
            const CheckedLine line = lineAt(first + r);
            const int base = static_cast<int>(r * kLineValues);
            insert.bindValue(base, postingValue);
            insert.bindValue(base + 1, QString::fromLatin1(line.dateText()));
            insert.bindValue(base + 2, boundText(line.summary));
            insert.bindValue(base + 3, line.settleTypeId ? QVariant(*line.settleTypeId) : nullId);
            insert.bindValue(base + 4, boundText(line.settleCode));
            insert.bindValue(base + 5, static_cast<qlonglong>(line.debit));
            insert.bindValue(base + 6, static_cast<qlonglong>(line.credit));
            insert.bindValue(base + 7, line.source);
            insert.bindValue(base + 8, static_cast<qlonglong>(keyAt(first + r, line)));
        }
        if (stopsBefore(first + rows)) return;
        store_.run(insert);
    }

    Store& store_;
    std::int64_t posting_;
    suiteapi::PostingLineSource& lines_;
    std::size_t count_;
    const std::vector<std::int64_t>* keys_;
    SummaryWalk* walk_;
    std::optional<std::size_t> stoppedAt_;  // the first line not bound, once a block was held back
    std::array<std::array<char, 19>, kBlock> dates_{};
};

}  // namespace

QString currencyText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // has no signed counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    // The sign is written separately because the whole part may be 0: -5 gives magnitude 5, whole
    // part 0 and remainder 5 padded to four digits, so -0.0005.
    return QString("%1%2.%3")
        .arg(negative ? "-" : "")
        .arg(magnitude / 10000)
        .arg(static_cast<qulonglong>(magnitude % 10000), 4, 10, QChar('0'));
}

namespace {

StatementLine storedLine(const CheckedLine& checked) {
    StatementLine stored;
    stored.date = QString::fromLatin1(checked.dateText());
    stored.summary = boundText(checked.summary);
    stored.settleTypeId = checked.settleTypeId;
    stored.settleCode = boundText(checked.settleCode);
    stored.debit = checked.debit;
    stored.credit = checked.credit;
    stored.source = checked.source;
    return stored;
}

}  // namespace

StatementLine LineData::lineOf(const core::KeyedRecord& record, std::size_t place) {
    return storedLine(checkedLine(RecordLineSource::lineOf(record, place - 1), place));
}

StatementLine LineData::lineOf(suiteapi::PostingLineSource& lines, std::size_t place) {
    return storedLine(checkedLine(lines.line(place), place + 1));
}

LineSummary LineData::summaryOf(suiteapi::PostingLineSource& lines, std::vector<std::int64_t>* keys) {
    LineSummary summary;
    summary.count = lines.lineCount();
    if (keys) {
        keys->clear();
        keys->reserve(summary.count);
    }
    SummaryWalk walk{summary, nullptr, false, std::nullopt};
    for (std::size_t place = 0; place < summary.count; ++place) {
        const CheckedLine line = checkedLine(lines.line(place), place + 1);
        walk.add(line);
        if (keys) keys->push_back(line.key());
    }
    return summary;
}

std::int64_t LineData::append(std::int32_t account, YearPeriod period, const QString& user,
                              const core::KeyedRecordList& records) {
    RecordLineSource lines(records);
    return append(account, period, user, lines);
}

std::int64_t LineData::append(std::int32_t account, YearPeriod period, const QString& user,
                              suiteapi::PostingLineSource& lines) {
    std::int64_t posting = 0;
    store_.write([&] { posting = appendInOneWalk(account, period, user, lines); });
    return posting;
}

std::int64_t LineData::appendInOneWalk(std::int32_t account, YearPeriod period, const QString& user,
                                       suiteapi::PostingLineSource& lines) {
    AccountData accounts(store_);
    ProfileData profile(store_);
    const bool knownAccount = accounts.hasAccount(account);
    const std::int32_t periods = profile.periodCount();
    if (!knownAccount || period.period < 1 || period.period > periods) {
        // A line refused comes first: the refusals in append's order.
        return append(account, period, user, lines, summaryOf(lines));
    }
    // The posting goes in first, its totals once the last line has; a line
    // refused, an unknown settlement type or totals beyond 64 bits undo it
    // with everything else of the transaction.
    const std::int64_t posting = insertPosting(account, period, user, lines.lineCount(), 0, 0);
    LineSummary summary;
    summary.count = lines.lineCount();
    SummaryWalk walk{summary, &accounts, false, std::nullopt};
    LineInserts(store_, posting, lines, summary.count, nullptr, &walk).run();
    refuseUnknownTypesAndOverflow(accounts, summary);
    store_.run("UPDATE postings SET debit_total = ?, credit_total = ? WHERE id = ?",
               {static_cast<qlonglong>(summary.debitTotal), static_cast<qlonglong>(summary.creditTotal),
                static_cast<qlonglong>(posting)});
    return posting;
}

void LineData::refuseUnknownTypesAndOverflow(AccountData& accounts, const LineSummary& summary) {
    for (std::int32_t type : summary.settleTypes)
        if (!accounts.hasSettlementType(type))
            raise(kNotFound, kSource, QString("结算方式（FItemID=%1）不存在，没有引入任何数据！").arg(type));
    if (summary.totalsOverflow) raise(kRefused, kSource, "金额合计超出范围，没有引入任何数据！");
}

std::int64_t LineData::insertPosting(std::int32_t account, YearPeriod period, const QString& user, std::size_t count,
                                     std::int64_t debitTotal, std::int64_t creditTotal) {
    QDateTime now = QDateTime::currentDateTime();
    now.setOffsetFromUtc(now.offsetFromUtc());
    const QString postedAt = now.toString(Qt::ISODate);
    QSqlQuery head = store_.run(
        "INSERT INTO postings (posted_at, user_name, account, year, period, line_count, debit_total, credit_total)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
        {postedAt, user, account, period.year, period.period, static_cast<qlonglong>(count),
         static_cast<qlonglong>(debitTotal), static_cast<qlonglong>(creditTotal)});
    if (!head.next()) raise(kStoreFailed, kSource, "登记引入记录失败。");
    const std::int64_t posting = head.value(0).toLongLong();
    head.finish();
    return posting;
}

std::int64_t LineData::append(std::int32_t account, YearPeriod period, const QString& user,
                              suiteapi::PostingLineSource& lines, const LineSummary& summary,
                              const std::vector<std::int64_t>* keys) {
    std::int64_t posting = 0;
    store_.write([&] {
        AccountData accounts(store_);
        ProfileData profile(store_);
        if (!accounts.hasAccount(account))
            raise(kNotFound, kSource, QString("银行账户（FItemID=%1）不存在，没有引入任何数据！").arg(account));
        const std::int32_t count = profile.periodCount();
        if (period.period < 1 || period.period > count)
            raise(kRefused, kSource,
                  QString("期间 %1年%2期 不存在，没有引入任何数据！").arg(period.year).arg(period.period));
        refuseUnknownTypesAndOverflow(accounts, summary);
        posting = insertPosting(account, period, user, summary.count, summary.debitTotal, summary.creditTotal);
        if (keys && keys->size() != summary.count) keys = nullptr;
        LineInserts(store_, posting, lines, summary.count, keys).run();
    });
    return posting;
}

std::vector<PostedLine> LineData::lines(const LineFilter& filter) {
    // The filter's columns belong to postings, hence the prefix of that table's alias in the join.
    const SqlConditions conditions = accountPeriodConditions(filter, "p.");
    // The values are read by position below, so the order of the selected columns must match the
    // indexes 0 to 12. Sorting by l.id within a posting gives list order because append inserts
    // the lines in that order.
    QSqlQuery query = store_.run(
        "SELECT l.posting, p.account, p.year, p.period, p.user_name, p.posted_at, l.FDate, l.FExp, l.FSettleTypeID,"
        " l.FSettleCode, l.FDebit, l.FCredit, l.FSource FROM statement_lines l JOIN postings p ON p.id = l.posting" +
            conditions.where + " ORDER BY l.posting, l.id",
        conditions.values);
    std::vector<PostedLine> result;
    while (query.next()) {
        PostedLine posted;
        posted.posting = query.value(0).toLongLong();
        posted.account = query.value(1).toInt();
        posted.year = query.value(2).toInt();
        posted.period = query.value(3).toInt();
        posted.user = query.value(4).toString();
        posted.postedAt = momentText(query.value(5));
        posted.line.date = dayTimeText(query.value(6));
        posted.line.summary = query.value(7).toString();
        // toInt would turn NULL into 0, so the null is tested first to keep a line without a type
        // apart from one with type 0.
        if (!query.value(8).isNull()) posted.line.settleTypeId = query.value(8).toInt();
        posted.line.settleCode = query.value(9).toString();
        posted.line.debit = query.value(10).toLongLong();
        posted.line.credit = query.value(11).toLongLong();
        posted.line.source = query.value(12).toInt();
        result.push_back(std::move(posted));
    }
    return result;
}

}  // namespace brevantor::suite
