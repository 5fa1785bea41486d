#!/bin/sh
# Runs every fuzz target for SECONDS seconds (default 60) on its seed corpus
# (fuzz/corpus/<target>/, copied to a scratch directory so runs do not grow
# the committed corpus). Fails when a target finds a crash, a leak, undefined
# behaviour or a difference.
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
BUILD=build-fuzz/fuzz
[ -d "$BUILD" ] || { echo "fuzz: build the fuzz preset first (make fuzz)" >&2; exit 1; }
WORK=$(mktemp -d /tmp/brevantor-fuzz.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
status=0
for target in "$BUILD"/*_fuzzer; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    mkdir -p "$WORK/$name"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$WORK/$name/"
    echo "fuzz: $name for ${SECONDS_EACH}s" >&2
    if ! "$target" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$WORK/" "$WORK/$name" > "$WORK/$name.log" 2>&1; then
        echo "fuzz: $name FAILED" >&2
        tail -40 "$WORK/$name.log" >&2
        mkdir -p fuzz/artifacts && cp "$WORK"/crash-* "$WORK"/leak-* "$WORK"/timeout-* fuzz/artifacts/ 2>/dev/null || true
        status=1
    else
        grep -E "^(#[0-9]+|Done)" "$WORK/$name.log" | tail -1 >&2
    fi
done
exit $status
