-- The same job as "brevantor import" with the standard scheme, done by the
-- sqlite3 shell into a copy of a brevantor store: the statement imported
-- into a temporary table, then in one transaction one posting row and the
-- six fields of every line into statement_lines, foreign keys on (the
-- settlement type looked up by name, amounts in ten-thousandths).
-- Run against the store copy after
--   .import --csv --schema temp FILE statement
BEGIN;
INSERT INTO postings (posted_at, user_name, account, year, period, line_count)
    SELECT strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), '演示出纳', 1001, 2003, 6, count(*) FROM temp.statement;
INSERT INTO statement_lines (posting, FDate, FExp, FSettleTypeID, FSettleCode, FDebit, FCredit, FSource)
SELECT
    (SELECT max(id) FROM postings),
    substr(F0, 1, 4) || '-' || substr(F0, 5, 2) || '-' || substr(F0, 7, 2),
    trim(F1),
    (SELECT item_id FROM settlement_types WHERE name = substr(F5, 1, instr(F5, '-') - 1)),
    substr(F5, instr(F5, '-') + 1, length(F5) - instr(F5, '-')),
    CASE WHEN CAST(F6 AS REAL) >= 0 THEN CAST(round(CAST(F6 AS REAL) * 10000) AS INTEGER) ELSE 0 END,
    CASE WHEN CAST(F6 AS REAL) < 0 THEN CAST(round(0 - CAST(F6 AS REAL) * 10000) AS INTEGER) ELSE 0 END,
    2
FROM temp.statement;
COMMIT;
SELECT count(*), sum(FDebit), sum(FCredit) FROM statement_lines;
