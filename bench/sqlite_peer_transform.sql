CREATE TABLE lines AS SELECT
    substr(F0, 1, 4) || '-' || substr(F0, 5, 2) || '-' || substr(F0, 7, 2) AS date,
    trim(F1) AS summary,
    substr(F5, 1, instr(F5, '-') - 1) AS settle_type,
    substr(F5, instr(F5, '-') + 1, length(F5) - instr(F5, '-')) AS settle_code,
    CASE WHEN CAST(F6 AS REAL) >= 0 THEN F6 ELSE 0 END AS debit,
    CASE WHEN CAST(F6 AS REAL) < 0 THEN 0 - CAST(F6 AS REAL) ELSE 0 END AS credit
FROM statement;
SELECT count(*), printf('%.4f', sum(debit)), printf('%.4f', sum(credit)) FROM lines;
