// Checking a store's integrity.
#include "suite/detail/StoreCheck.h"

#include "core/RowCondition.h"
#include "core/TargetFields.h"
#include "core/TextViews.h"

namespace brevantor::suite {
namespace {

// The sql takes no bound values and puts what identifies the offender in its first column, the
// only one integrityProblems() reads.
struct Rule {
    const char* what;
    QString sql;  // lists the offending rows
};

// A scheme holds one row for each target field, each under its own caption,
// and at most one row condition.
const QString kSchemeRowsRule =
    QStringLiteral("SELECT FDesignname FROM import_schemes GROUP BY FDesignname"
                   " HAVING COUNT(DISTINCT FColumnName) <> COUNT(*)"
                   " OR SUM(CASE WHEN FColumnName = '%2' THEN 0 ELSE 1 END) <> %1")
        .arg(core::kTargetFieldCount)
        .arg(core::qText(core::kRowConditionCaption));

// A posting with line_count 5 and 4 lines is listed; once undone_at is set, 0 lines are expected.
// COALESCE makes a posting without lines count as 0, since a comparison with NULL would drop it
// from the result. kSchemeRowsRule must stay defined above, as its text is copied here during
// initialization.
const Rule kRules[] = {
    {"引入记录的行数与其对账单行数不符",
     "SELECT p.id FROM postings p LEFT JOIN (SELECT posting, COUNT(*) AS n FROM statement_lines GROUP BY posting) c"
     " ON c.posting = p.id WHERE COALESCE(c.n, 0) <> CASE WHEN p.undone_at IS NULL THEN p.line_count ELSE 0 END"},
    {"对账单行没有所属的引入记录",
     "SELECT l.id FROM statement_lines l LEFT JOIN postings p ON p.id = l.posting WHERE p.id IS NULL"},
    {"引入方案不是每个目标字段恰好一行", kSchemeRowsRule},
};

}  // namespace

// An empty list means that no check found anything; a check that cannot run raises through
// Store::run() instead of adding an entry.
QStringList integrityProblems(Store& store) {
    QStringList problems;
    for (const QString& sql : store.dialect().integrityChecks()) {
        QSqlQuery query = store.run(sql);
        while (query.next()) {
            const QString finding = query.value(0).toString();
            if (finding != "ok") problems << sql + "：" + finding;
        }
    }
    for (const Rule& rule : kRules) {
        QSqlQuery query = store.run(rule.sql);
        while (query.next()) problems << QString(rule.what) + "：" + query.value(0).toString();
    }
    return problems;
}

}  // namespace brevantor::suite
