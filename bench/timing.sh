# Sourced by the whole-process benchmarks: the CPU every round is pinned to
# (the machine's last, which the system's own work leaves most alone; the
# bulk evaluation then takes one thread), and the clock and statistics of
# their rounds.
# PIN_CPU chooses another CPU (on a shared machine, the one least busy).
PIN=""
command -v taskset > /dev/null 2>&1 && PIN="taskset -c ${PIN_CPU:-$(($(nproc) - 1))}"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
# Best and median of the numbers in a file, one per line.
best() { sort -g "$1" | head -n 1; }
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { echo "$1 / $2" | bc -l; }
