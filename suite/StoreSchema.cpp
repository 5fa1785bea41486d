// Version 1 of the store: profile values and the period calendar, accounts,
// settlement types, users and their settings, import schemes, and posted
// statement lines with the postings they belong to (a posting holds the
// account, period, user and time that all its lines share, so a line row
// carries only its own seven fields). Amounts are whole
// ten-thousandths (exact, BIGINT); days, days with a time and moments take
// the engine's own types (ISO text in SQLite, DATE, TIMESTAMP and TIMESTAMPTZ
// in PostgreSQL). Version 2 adds each line's key, a posting's amount totals
// and its taking back.
#include "suite/detail/StoreSchema.h"

#include "suite/StoreDialect.h"

namespace brevantor::suite {

QStringList migrationStatements(int version, const StoreDialect& dialect) {
    const QString key = dialect.autoKey();
    const QString day = dialect.dayType();
    const QString dayTime = dialect.dayTimeType();
    const QString moment = dialect.momentType();
    switch (version) {
    case 1:
        return {
            "CREATE TABLE brevantor_schema (version INTEGER NOT NULL)",
            "INSERT INTO brevantor_schema (version) VALUES (0)",
            // The system profile: ("CM", "IECurrentYear") and so on.
            "CREATE TABLE profile_values (system_name TEXT NOT NULL, profile_key TEXT NOT NULL,"
            " value TEXT NOT NULL, PRIMARY KEY (system_name, profile_key))",
            // Period dates given explicitly; without a row a year of 12
            // periods uses calendar months.
            "CREATE TABLE period_dates (year INTEGER NOT NULL, period INTEGER NOT NULL,"
            " first_day " + day + " NOT NULL, last_day " + day + " NOT NULL, PRIMARY KEY (year, period),"
            " CHECK (first_day <= last_day))",
            "CREATE TABLE accounts (item_id INTEGER PRIMARY KEY, number TEXT NOT NULL, name TEXT NOT NULL)",
            "CREATE TABLE settlement_types (item_id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)",
            "CREATE TABLE users (user_name TEXT PRIMARY KEY)",
            "CREATE TABLE user_settings (user_name TEXT NOT NULL, application TEXT NOT NULL,"
            " section TEXT NOT NULL, setting_key TEXT NOT NULL, value TEXT NOT NULL,"
            " PRIMARY KEY (user_name, application, section, setting_key))",
            "CREATE TABLE import_schemes (FID " + key + ", FDesignname TEXT NOT NULL,"
            " FColumnName TEXT NOT NULL, FFormula TEXT NOT NULL)",
            "CREATE INDEX import_schemes_name ON import_schemes (FDesignname)",
            // One row per accepted Append: who posted how many lines when,
            // into which account and period. Its lines refer to it.
            "CREATE TABLE postings (id " + key + ", posted_at " + moment + " NOT NULL, user_name TEXT NOT NULL,"
            " account INTEGER NOT NULL REFERENCES accounts (item_id), year INTEGER NOT NULL,"
            " period INTEGER NOT NULL, line_count INTEGER NOT NULL)",
            "CREATE INDEX postings_period ON postings (account, year, period)",
            // The seven fields of each posted record, in list order by id.
            "CREATE TABLE statement_lines (id " + key + ","
            " posting INTEGER NOT NULL REFERENCES postings (id),"
            " FDate " + dayTime + " NOT NULL, FExp TEXT NOT NULL,"
            " FSettleTypeID INTEGER REFERENCES settlement_types (item_id),"
            " FSettleCode TEXT NOT NULL, FDebit BIGINT NOT NULL, FCredit BIGINT NOT NULL,"
            " FSource INTEGER NOT NULL)",
            "CREATE INDEX statement_lines_posting ON statement_lines (posting)",
        };
    case 2:
        return {
            // Each line's key (LineKey.h), so that lines already posted into
            // an account are found without reading their texts; null for
            // lines posted before keys were kept.
            "ALTER TABLE statement_lines ADD COLUMN line_key BIGINT",
            // A posting's debit and credit totals, kept when its lines go.
            "ALTER TABLE postings ADD COLUMN debit_total BIGINT NOT NULL DEFAULT 0",
            "ALTER TABLE postings ADD COLUMN credit_total BIGINT NOT NULL DEFAULT 0",
            "UPDATE postings SET debit_total = (SELECT COALESCE(SUM(FDebit), 0) FROM statement_lines"
            " WHERE posting = postings.id), credit_total = (SELECT COALESCE(SUM(FCredit), 0) FROM statement_lines"
            " WHERE posting = postings.id)",
            // A posting taken back: its lines are gone, the posting stays
            // with who took it back and when.
            "ALTER TABLE postings ADD COLUMN undone_at " + moment,
            "ALTER TABLE postings ADD COLUMN undone_by TEXT",
        };
    default: return {};
    }
}

}  // namespace brevantor::suite
