#!/bin/sh
# Posting under load and under a kill, on SQLite and on PostgreSQL, through
# the real program ("brevantor import" of generated statements):
#   1. one writer imports LINES lines: lines per second;
#   2. WRITERS writers import LINES lines each into the same account and
#      period at once, while two scheme editors add, change, copy and delete
#      schemes and contend for one name: lines per second over the wall time;
#      every import reports LINES, every line is there once, the editors never
#      fail (losing the contended name is the one refusal allowed);
#   3. an import of BIG lines is killed with SIGKILL in the middle of its
#      posting: none of its lines are there, and the store passes its
#      integrity check (SQLite integrity_check and foreign_key_check;
#      PostgreSQL validated constraints; both: posting counts, no orphans,
#      whole schemes).
# Usage: bench/stress_posting.sh [WRITERS [LINES [BIG]]]   (default 8 10000 1000000)
# PostgreSQL runs on a throwaway cluster of its own (scripts/pg-cluster.sh).
set -e
cd "$(dirname "$0")/.."
WRITERS=${1:-8}
LINES=${2:-10000}
BIG=${3:-1000000}
B=$PWD/build/app/brevantor
GEN=$PWD/build/bench/generate_statement
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
WORK=$(mktemp -d /tmp/brevantor-stress.XXXXXX)
PGDIR=$(mktemp -d /tmp/brevantor-pg.XXXXXX)
cleanup() { sh scripts/pg-cluster.sh stop "$PGDIR" || true; rm -rf "$WORK" "$PGDIR"; }
trap cleanup EXIT
trap 'exit 130' INT TERM
[ "$(id -u)" != 0 ] || chown postgres "$PGDIR"
PGURL=$(sh scripts/pg-cluster.sh start "$PGDIR")

now() { date +%s.%N; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# One statement file per writer (a seed each, so no two lines are alike), prepared once.
statement() {  # ROWS SEED -> path
    d=$WORK/files/$2; mkdir -p "$d"
    "$GEN" "$1" "$2" > "$d/statement.csv"
    "$B" file prepare "$d/statement.csv" --format csv > /dev/null
    echo "$d/statement.csv"
}

sql() {  # query on the store of the current engine; one value per line
    if [ "$ENGINE" = sqlite ]; then sqlite3 "$STORE" "$1"; else "$BIN/psql" -qtAX "$STORE" -c "$1"; fi
}

check_store() {
    if [ "$ENGINE" = sqlite ]; then
        [ "$(sql 'PRAGMA integrity_check')" = ok ] || fail "$ENGINE: integrity_check"
        [ -z "$(sql 'PRAGMA foreign_key_check')" ] || fail "$ENGINE: foreign_key_check"
    else
        [ -z "$(sql "SELECT conname FROM pg_constraint WHERE NOT convalidated AND connamespace = current_schema()::regnamespace")" ] ||
            fail "$ENGINE: constraints not validated"
    fi
    [ -z "$(sql "SELECT p.id FROM postings p LEFT JOIN (SELECT posting, COUNT(*) AS n FROM statement_lines GROUP BY posting) c ON c.posting = p.id WHERE COALESCE(c.n, 0) <> p.line_count")" ] ||
        fail "$ENGINE: a posting's count differs from its lines"
    [ -z "$(sql "SELECT l.id FROM statement_lines l LEFT JOIN postings p ON p.id = l.posting WHERE p.id IS NULL")" ] ||
        fail "$ENGINE: lines without a posting"
    [ -z "$(sql "SELECT FDesignname FROM import_schemes GROUP BY FDesignname HAVING COUNT(*) <> 6 OR COUNT(DISTINCT FColumnName) <> 6")" ] ||
        fail "$ENGINE: a scheme is not whole"
}

import() {  # FILE -> the JSON of the import
    "$B" --store "$STORE" import "$1" --scheme 工行标准 --account 1001 --year 2003 --period 6
}

edit_schemes() {  # EDITOR ROUNDS
    for r in $(seq 1 "$2"); do
        "$B" --store "$STORE" scheme add "编辑$1-$r" > /dev/null
        "$B" --store "$STORE" scheme set "编辑$1-$r" 摘要 "trim(F$r)" > /dev/null
        "$B" --store "$STORE" scheme copy "编辑$1-$r" "编辑$1-$r副本" > /dev/null
        "$B" --store "$STORE" scheme delete "编辑$1-$r" > /dev/null
        if [ "$1" = 0 ]; then name="Shared $r"; else name="SHARED $r"; fi
        out=$("$B" --store "$STORE" scheme add "$name") || echo "$out" | grep -q 已经存在 || return 1
    done
}

written() {  # bytes the posting under way has written
    if [ "$ENGINE" = sqlite ]; then stat -c %s "$STORE-wal" 2>/dev/null || echo 0
    else sql "SELECT pg_relation_size('statement_lines')"; fi
}

echo "preparing $WRITERS statements of $LINES lines and one of $BIG lines" >&2
ONE=$(statement "$LINES" 1)
for w in $(seq 1 "$WRITERS"); do statement "$LINES" $((100 + w)) > /dev/null; done
BIGFILE=$(statement "$BIG" 7)

for ENGINE in sqlite postgresql; do
    if [ "$ENGINE" = sqlite ]; then STORE=$WORK/suite.db; else STORE=$PGURL; fi
    "$B" --store "$STORE" suite init --demo > /dev/null

    # 1. One writer.
    T0=$(now); OUT=$(import "$ONE"); T1=$(now)
    echo "$OUT" | grep -q "\"posted\":$LINES," || fail "$ENGINE: one writer: $OUT"
    ONE_RATE=$(echo "$LINES / ($T1 - $T0)" | bc -l)

    # 2. WRITERS writers and two scheme editors at once.
    rm -f "$WORK"/out.* "$WORK"/edit.*
    T0=$(now)
    for w in $(seq 1 "$WRITERS"); do import "$WORK/files/$((100 + w))/statement.csv" > "$WORK/out.$w" 2>&1 & done
    for e in 0 1; do (edit_schemes $e 10 && echo ok || echo failed) > "$WORK/edit.$e" 2>&1 & done
    wait
    T1=$(now)
    for w in $(seq 1 "$WRITERS"); do
        grep -q "\"posted\":$LINES," "$WORK/out.$w" || fail "$ENGINE: writer $w: $(cat "$WORK/out.$w")"
    done
    for e in 0 1; do grep -qx ok "$WORK/edit.$e" || fail "$ENGINE: scheme editor $e: $(cat "$WORK/edit.$e")"; done
    TOTAL=$(( (WRITERS + 1) * LINES ))
    [ "$(sql 'SELECT COUNT(*) FROM statement_lines')" = "$TOTAL" ] || fail "$ENGINE: lines lost or doubled"
    [ "$(sql 'SELECT COUNT(*) FROM (SELECT DISTINCT posting, FDate, FExp, FSettleCode, FDebit, FCredit FROM statement_lines) d')" -ge "$TOTAL" ] ||
        fail "$ENGINE: a line is there twice"
    for r in $(seq 1 10); do
        [ "$(sql "SELECT COUNT(DISTINCT FDesignname) FROM import_schemes WHERE FDesignname IN ('Shared $r', 'SHARED $r')")" = 1 ] ||
            fail "$ENGINE: contended name $r not taken exactly once"
    done
    check_store
    MANY_RATE=$(echo "$WRITERS * $LINES / ($T1 - $T0)" | bc -l)

    # 3. Kill an import of BIG lines in the middle of its posting.
    BEFORE=$(sql 'SELECT COUNT(*) FROM statement_lines')
    SIZE0=$(written)
    import "$BIGFILE" > /dev/null 2>&1 &
    PID=$!
    while kill -0 $PID 2>/dev/null && [ "$(written)" -lt $((SIZE0 + 8388608)) ]; do sleep 0.01; done
    kill -9 $PID 2>/dev/null || fail "$ENGINE: the import ended before it could be killed"
    wait $PID 2>/dev/null || true
    sleep 0.5
    AFTER=$(sql 'SELECT COUNT(*) FROM statement_lines')
    [ "$AFTER" = "$BEFORE" ] || [ "$AFTER" = $((BEFORE + BIG)) ] || fail "$ENGINE: killed import left $((AFTER - BEFORE)) lines"
    check_store
    OUT=$(import "$ONE"); echo "$OUT" | grep -q "\"posted\":$LINES," || fail "$ENGINE: import after the kill: $OUT"

    printf '%-10s 1 writer: %8.0f lines/s   %d writers: %8.0f lines/s   killed import: %d of %d lines left   store sound\n' \
        "$ENGINE" "$ONE_RATE" "$WRITERS" "$MANY_RATE" $((AFTER - BEFORE)) "$BIG"
done
