#!/bin/sh
# make run: the import of the sample statement on the demo store. With a
# display the import dialog opens (the sample statement lies in samples/,
# where 打开文件(&O) finds it); without one the scripted import runs and the
# way to open the dialogs is printed.
set -e
cd "$(dirname "$0")/.."
B=build/app/brevantor
SAMPLE=samples/bank-statement-2003-06.csv
DEMO_DIR=${BREVANTOR_DEMO_DIR:-$(pwd)/build/demo}
mkdir -p "$DEMO_DIR"
if [ -z "$BREVANTOR_STORE" ]; then
    # The demo's own store starts afresh on every run, so that the sample is
    # new to it: the import refuses lines an account already holds.
    export BREVANTOR_STORE="$DEMO_DIR/suite.db"
    rm -f "$BREVANTOR_STORE" "$BREVANTOR_STORE-wal" "$BREVANTOR_STORE-shm"
fi
# A copy of the sample beside its own Schema.ini, so samples/ stays clean.
cp "$SAMPLE" "$DEMO_DIR/"
$B suite init --demo >/dev/null
echo "store: $BREVANTOR_STORE"
echo "sample statement: $DEMO_DIR/$(basename "$SAMPLE")"

if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
    echo "opening the import dialog (打开文件(&O) → $DEMO_DIR, 逗号分隔, scheme 工行标准)"
    cd "$DEMO_DIR"
    exec "$OLDPWD/$B" gui --account 1001
fi

$B import "$DEMO_DIR/$(basename "$SAMPLE")" --scheme "工行标准" --account 1001 --year 2003 --period 6 \
    --format csv
echo
echo "No display: to open the dialogs run, on a machine with one,"
echo "  BREVANTOR_STORE=$BREVANTOR_STORE $B gui --account 1001"
echo "or under Xvfb:  Xvfb :99 & BREVANTOR_STORE=$BREVANTOR_STORE DISPLAY=:99 $B gui --account 1001"
