// The same job as "brevantor compute --summary" with the standard scheme,
// done by DuckDB in-process: read the statement, derive the six
// statement-line fields into a table, then count and sum them. Prints one
// JSON line with the seconds from opening the database to the last result.
// Usage: node bench/duckdb_peer.mjs FILE THREADS   (run from a folder where
// @duckdb/node-api is installed; bench/peer_compare.sh sets NODE_PATH)
import { DuckDBInstance } from '@duckdb/node-api';

const [file, threads] = process.argv.slice(2);
const started = process.hrtime.bigint();
const instance = await DuckDBInstance.create(':memory:', { threads: String(threads) });
const connection = await instance.connect();
const quoted = file.replaceAll("'", "''");
await connection.run(`CREATE TABLE lines AS SELECT
    substr(F0, 1, 4) || '-' || substr(F0, 5, 2) || '-' || substr(F0, 7, 2) AS date,
    trim(F1) AS summary,
    substr(F5, 1, instr(F5, '-') - 1) AS settle_type,
    substr(F5, instr(F5, '-') + 1, length(F5) - instr(F5, '-')) AS settle_code,
    CASE WHEN CAST(F6 AS DOUBLE) >= 0 THEN CAST(F6 AS DOUBLE) ELSE 0 END AS debit,
    CASE WHEN CAST(F6 AS DOUBLE) < 0 THEN 0 - CAST(F6 AS DOUBLE) ELSE 0 END AS credit
FROM read_csv('${quoted}', header = false, all_varchar = true, delim = ',', quote = '"',
    names = ['F0', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6'])`);
const reader = await connection.runAndReadAll(
    "SELECT count(*)::BIGINT, printf('%.4f', sum(debit)), printf('%.4f', sum(credit)) FROM lines");
const [count, debit, credit] = reader.getRows()[0];
const seconds = Number(process.hrtime.bigint() - started) / 1e9;
console.log(JSON.stringify({ rows: Number(count), debit, credit, threads: Number(threads), seconds }));
