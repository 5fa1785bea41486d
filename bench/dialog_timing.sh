#!/bin/sh
# The import dialog as a cashier meets it: "brevantor gui" on Qt's offscreen
# platform, walked by the timer plugin (bench/plugins/DialogTimer.cpp):
# 工行标准 chosen, a generated statement of ROWS lines opened through the file
# dialog, 刷新计算结果(&R) pressed as soon as the file shows. Prints, for each
# of ROUNDS rounds, the seconds until the file grid and then the result grid
# show lines (the result grid's first paint of lines), and their medians;
# "done" is when the dialog is idle again, its totals line written.
# Usage: bench/dialog_timing.sh [ROWS [ROUNDS]]   (default 1000000 5)
set -e
cd "$(dirname "$0")/.."
ROWS=${1:-1000000}
ROUNDS=${2:-5}
B=$PWD/build/app/brevantor
WORK=$(mktemp -d /tmp/brevantor-dialog.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cmake --build --preset default --target brevantor_app brevantor_dialog_timer > /dev/null
build/bench/generate_statement "$ROWS" > "$WORK/statement.csv"
export BREVANTOR_STORE="$WORK/suite.db" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
"$B" suite init --demo > /dev/null
"$B" file prepare "$WORK/statement.csv" --format csv > /dev/null
. bench/timing.sh
: > "$WORK/open.t"
: > "$WORK/shown.t"
: > "$WORK/done.t"
for round in $(seq 1 "$ROUNDS"); do
    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$PWD/build/bench/plugins" \
        QT_QPA_GENERIC_PLUGINS="brevantordialogtimer:$WORK/statement.csv" \
        timeout 180 "$B" gui --account 1001 > /dev/null 2> "$WORK/round.err" || true
    line=$(grep '^timer:' "$WORK/round.err" | tail -n 1)
    echo "round $round: $line"
    case $line in
    *"open "*) ;;
    *) cat "$WORK/round.err" >&2; exit 1 ;;
    esac
    echo "$line" | sed -E 's/.*open ([0-9.]+) s.*/\1/' >> "$WORK/open.t"
    echo "$line" | sed -E 's/.*shown ([0-9.]+) s.*/\1/' >> "$WORK/shown.t"
    echo "$line" | sed -E 's/.*done ([0-9.]+) s.*/\1/' >> "$WORK/done.t"
done
printf 'dialog, %d lines: file shown after %.3f s, results shown after %.3f s (target 1 s), idle after %.3f s (medians of %d)\n' \
    "$ROWS" "$(median "$WORK/open.t")" "$(median "$WORK/shown.t")" "$(median "$WORK/done.t")" "$ROUNDS"
