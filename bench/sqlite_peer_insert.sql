CREATE TABLE lines(date TEXT, summary TEXT, settle_type TEXT, settle_code TEXT, debit NUMERIC, credit NUMERIC);
BEGIN;
INSERT INTO lines SELECT
    substr(F0, 1, 4) || '-' || substr(F0, 5, 2) || '-' || substr(F0, 7, 2),
    trim(F1),
    substr(F5, 1, instr(F5, '-') - 1),
    substr(F5, instr(F5, '-') + 1, length(F5) - instr(F5, '-')),
    CASE WHEN CAST(F6 AS REAL) >= 0 THEN F6 ELSE 0 END,
    CASE WHEN CAST(F6 AS REAL) < 0 THEN 0 - CAST(F6 AS REAL) ELSE 0 END
FROM statement;
COMMIT;
