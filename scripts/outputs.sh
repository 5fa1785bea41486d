#!/bin/sh
# Writes what the program prints and stores for a fixed set of statement files
# into one folder, so that a restructuring or a speed change can be compared
# with the build before it:
#
#   sh scripts/outputs.sh build/app/brevantor /tmp/before
#   ... change, build ...
#   sh scripts/outputs.sh build/app/brevantor /tmp/after
#   diff -r /tmp/before /tmp/after && echo identical
#
# Every command's stdout and exit status go to one file per command; the
# Schema.ini files written beside the statements and the stored rows (without
# the times of postings, which differ from run to run) are kept too. ROWS sets
# the length of the generated statement (default 200000).
set -u
BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
OUT=$2
ROWS=${ROWS:-200000}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GEN=${GEN:-$ROOT/build/bench/generate_statement}
rm -rf "$OUT"
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export BREVANTOR_STORE="$WORK/suite.db"
export TZ=UTC

n=0
run() {  # run NAME ARGS...: stdout and the exit status into NAME
    name=$1
    shift
    "$BIN" "$@" >"$OUT/$name.out" 2>/dev/null
    echo "exit $?" >>"$OUT/$name.out"
    # Times of postings differ from run to run (ISO in fields, local time in
    # messages).
    sed -i -E -e 's/"(postedAt|undoneAt|at)":"[^"]*"/"\1":"T"/g' -e "s|$WORK|WORK|g" \
        -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}Z/TIME/g' \
        -e 's/(（|在 )[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}/\1TIME/g' "$OUT/$name.out"
}

run init suite init --demo
cp "$ROOT/samples/bank-statement-2003-06.csv" june.csv
"$GEN" "$ROWS" > big.csv
for f in "$ROOT"/tests/fixtures/bad/statement/*; do cp "$f" .; done
cp "$ROOT/tests/fixtures/workbooks/statement.xls" book.xls

for fmt in csv tab fixed "delimited:;"; do
    tag=$(echo "$fmt" | tr -c 'a-z\n' '_')
    run "june-prepare-$tag" file prepare june.csv --format "$fmt"
    run "june-read-$tag" file read june.csv
    run "june-compute-$tag" compute june.csv --scheme 工行标准
done
run june-prepare-header file prepare june.csv --format csv --header
run june-read-header file read june.csv
run june-prepare file prepare june.csv --format csv
run june-read file read june.csv
run june-compute compute june.csv --scheme 工行标准
run june-summary compute june.csv --scheme 工行标准 --summary
run june-eval formula eval --file june.csv --row-number 2 "trim(F1)"
run june-tokens formula tokens --columns 2 "mid(F0,1,4)"
run june-dry import june.csv --scheme 工行标准 --account 1001 --year 2003 --period 6 --dry-run
run june-period7 import june.csv --scheme 工行标准 --account 1001 --year 2003 --period 7
run june-import import june.csv --scheme 工行标准 --account 1001 --year 2003 --period 6
run june-again import june.csv --scheme 工行标准 --account 1001 --year 2003 --period 6
run june-skip import june.csv --scheme 工行标准 --account 1001 --year 2003 --period 6 --duplicates skip
run june-nosuch compute june.csv --scheme 无此方案
run big-import import big.csv --format csv --scheme 工行标准 --account 1001 --year 2003 --period 6
run big-summary compute big.csv --scheme 工行标准 --summary
run big-compute compute big.csv --scheme 工行标准
run big-read file read big.csv
"$BIN" scheme add 全年 >/dev/null
"$BIN" scheme set 全年 日期 "mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)" >/dev/null
"$BIN" scheme set 全年 摘要 "trim(F1)" >/dev/null
"$BIN" scheme set 全年 借方金额 "iif(cdbl(F6)<0,-cdbl(F6),0)" >/dev/null
"$BIN" scheme set 全年 贷方金额 "iif(cdbl(F6)>0,cdbl(F6),0)" >/dev/null
run big-year compute big.csv --scheme 全年 --summary
for f in *; do
    case $f in june.csv|big.csv|suite.db*|Schema.ini|book.xls) continue ;; esac
    run "bad-$f-prepare" file prepare "$f" --format csv
    run "bad-$f-read" file read "$f"
    run "bad-$f-compute" compute "$f" --scheme 工行标准
    run "bad-$f-import" import "$f" --scheme 工行标准 --account 1002 --year 2003 --period 6
done
run book-prepare file prepare book.xls --format csv
run book-read file read book.xls.csv
run book-read2 file read book.csv
run schemes scheme list
run lines lines list
run postings posting list
cp Schema.ini "$OUT/Schema.ini"
sqlite3 "$BREVANTOR_STORE" ".mode list" "SELECT * FROM statement_lines ORDER BY 1;" > rows.txt 2>&1
head -n 20 rows.txt > "$OUT/statement_lines.head"
md5sum < rows.txt > "$OUT/statement_lines.md5"
echo "outputs in $OUT"
