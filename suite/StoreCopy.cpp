// Copying a store table by table, parents before children, in blocks of
// rows per INSERT. Dates are carried as the ISO text both engines read, so a
// day stays a day between SQLite's text and PostgreSQL's DATE.
#include "suite/StoreCopy.h"

#include "suite/detail/StoreValues.h"
#include "suite/detail/SuiteError.h"

#include <QStringList>

namespace brevantor::suite {
namespace {

constexpr const char* kSource = "Brevantor.SuiteCopy";
constexpr int kBlock = 100;

enum class Kind { Plain, Day, DayTime, Moment };

struct Column {
    const char* name;
    Kind kind = Kind::Plain;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
    const char* autoKey;  // the automatically numbered key, kept as it is; nullptr when none
};

// Parents before the tables that refer to them.
const std::vector<Table>& tables() {
    static const std::vector<Table> all{
        {"profile_values", {{"system_name"}, {"profile_key"}, {"value"}}, nullptr},
        {"period_dates", {{"year"}, {"period"}, {"first_day", Kind::Day}, {"last_day", Kind::Day}}, nullptr},
        {"accounts", {{"item_id"}, {"number"}, {"name"}}, nullptr},
        {"settlement_types", {{"item_id"}, {"name"}}, nullptr},
        {"users", {{"user_name"}}, nullptr},
        {"user_settings", {{"user_name"}, {"application"}, {"section"}, {"setting_key"}, {"value"}}, nullptr},
        {"import_schemes", {{"FID"}, {"FDesignname"}, {"FColumnName"}, {"FFormula"}}, "FID"},
        {"postings",
         {{"id"}, {"posted_at", Kind::Moment}, {"user_name"}, {"account"}, {"year"}, {"period"}, {"line_count"},
          {"debit_total"}, {"credit_total"}, {"undone_at", Kind::Moment}, {"undone_by"}},
         "id"},
        {"statement_lines",
         {{"id"}, {"posting"}, {"FDate", Kind::DayTime}, {"FExp"}, {"FSettleTypeID"}, {"FSettleCode"}, {"FDebit"},
          {"FCredit"}, {"FSource"}, {"line_key"}},
         "id"},
    };
    return all;
}

QVariant carried(const QVariant& value, Kind kind) {
    // A null read back may come typed as text, which would be bound as "":
    // it goes back as a null of no text type (the settlement type, a line's
    // key, a posting not taken back).
    if (value.isNull()) return QVariant(QMetaType::fromType<int>());
    switch (kind) {
    case Kind::Day: return dayText(value);
    case Kind::DayTime: return dayTimeText(value);
    case Kind::Moment: return momentText(value);
    case Kind::Plain: break;
    }
    return value;
}

QString insertSql(const Table& table, int rows) {
    QStringList names;
    for (const Column& column : table.columns) names << column.name;
    const QString row = "(" + QStringList(names.size(), "?").join(", ") + ")";
    return QString("INSERT INTO %1 (%2) VALUES ").arg(table.name, names.join(", ")) +
           QStringList(rows, row).join(", ");
}

qint64 copyTable(Store& from, Store& to, const Table& table) {
    QStringList names;
    for (const Column& column : table.columns) names << column.name;
    QString select = QString("SELECT %1 FROM %2").arg(names.join(", "), table.name);
    if (table.autoKey) select += QString(" ORDER BY ") + table.autoKey;
    QSqlQuery read = from.run(select);

    QSqlQuery block = to.prepare(insertSql(table, kBlock));
    QVariantList pending;
    qint64 rows = 0;
    const auto flush = [&](bool whole) {
        if (whole) {
            to.run(block, pending);
        } else if (!pending.isEmpty()) {
            QSqlQuery rest = to.prepare(insertSql(table, static_cast<int>(pending.size() / table.columns.size())));
            to.run(rest, pending);
        }
        pending.clear();
    };
    while (read.next()) {
        for (int c = 0; c < static_cast<int>(table.columns.size()); ++c)
            pending << carried(read.value(c), table.columns[static_cast<std::size_t>(c)].kind);
        if (++rows % kBlock == 0) flush(true);
    }
    flush(false);
    if (table.autoKey)
        for (const QString& sql : to.dialect().followGivenKeys(table.name, table.autoKey)) to.run(sql);
    return rows;
}

}  // namespace

CopyCounts copyStore(Store& from, Store& to) {
    if (from.url().canonical == to.url().canonical) raise(kRefused, kSource, "源存储与目标存储相同，不能复制。");
    CopyCounts counts;
    from.readConsistently([&] {
        to.write([&] {
            for (const Table& table : tables()) to.lock(table.name);
            for (const Table& table : tables()) {
                QSqlQuery any = to.run(QString("SELECT 1 FROM %1 LIMIT 1").arg(table.name));
                if (any.next())
                    raise(kRefused, kSource,
                          QString("目标存储“%1”中已有数据（%2），不能复制；请使用一个空的存储。")
                              .arg(to.url().shownText(), table.name));
            }
            counts.clear();
            for (const Table& table : tables()) counts.emplace_back(table.name, copyTable(from, to, table));
        });
    });
    return counts;
}

}  // namespace brevantor::suite
