#!/bin/sh
# The time to propose a scheme for a generated million-line statement (the
# first corpus layout: a bank's preamble, 借方发生额/贷方发生额, a 合计 line)
# against computing the same file with the scheme the proposal saved: whole
# processes, propose and compute in turn for each round, pinned to one CPU;
# prints every round's wall seconds, the medians and their ratio.
#
#     sh bench/proposal_timing.sh [LINES [ROUNDS [CPU]]]   (1000000 5 3)
set -e
cd "$(dirname "$0")/.."
LINES=${1:-1000000}
ROUNDS=${2:-5}
CPU=${3:-3}
B=$PWD/build/app/brevantor
WORK=$(mktemp -d /tmp/brevantor-propose.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
build/bench/proposal_corpus large "$LINES" "$WORK/big.csv"
"$B" --store "$WORK/s.db" suite init > /dev/null
"$B" --store "$WORK/s.db" scheme propose "$WORK/big.csv" --name big > /dev/null
echo "file: $(wc -c < "$WORK/big.csv") bytes, $LINES lines"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
wall() { /usr/bin/time -f %e -o "$WORK/t" taskset -c "$CPU" "$@" > /dev/null && cat "$WORK/t"; }
: > "$WORK/propose"; : > "$WORK/compute"
for round in $(seq "$ROUNDS"); do
    wall "$B" scheme propose "$WORK/big.csv" >> "$WORK/propose"
    wall "$B" --store "$WORK/s.db" compute "$WORK/big.csv" --scheme big --summary >> "$WORK/compute"
done
P=$(median < "$WORK/propose"); C=$(median < "$WORK/compute")
echo "propose: $(tr '\n' ' ' < "$WORK/propose")-> median $P s"
echo "compute: $(tr '\n' ' ' < "$WORK/compute")-> median $C s"
echo "propose / compute: $(awk -v p="$P" -v c="$C" 'BEGIN { printf "%.2f", p / c }')"
