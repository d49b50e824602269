#!/bin/sh
# SPDX-License-Identifier: MIT
# What widening in place costs: `import=` of JSON lines into a new table, once
# where every record fits the first records' types and once where a record
# near the end needs a wider integer and a longer text (the table widened in
# place, the run going on from that record). The two runs alternate which goes
# first, round by round; each run's rows are counted and its values checked.
# Prints each round's ratio (widened / plain wall time) and their median.
# Usage: bench/widen.sh BUILD_DIR [ROWS] [ROUNDS]
# EXPECT_LINE (default "Widened in place") is looked for in the widened run's
# log; empty, nothing is (for a build that made the table again instead).
set -eu
build=${1:?usage: widen.sh BUILD_DIR [ROWS] [ROUNDS]}
rows=${2:-1000000}
rounds=${3:-5}
expect=${EXPECT_LINE-Widened in place}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$rows" "$work" <<'PY'
import json, sys
rows, work = int(sys.argv[1]), sys.argv[2]
late = rows - 100
for kind in ("plain", "widen"):
    with open(f"{work}/{kind}.jsonl", "w") as f:
        for i in range(1, rows + 1):
            wide = kind == "widen" and i == late
            f.write(json.dumps({"id": 9000000000 + i if wide else i, "name": "w" * 300 if wide else f"n{i}",
                                "price": i % 1000 + 0.5, "day": f"2024-01-{i % 28 + 1:02d}"}) + "\n")
PY
now() { date +%s.%N; }
run() {  # run KIND: wall seconds on standard output
    rm -f "$work/$1.accdb"
    cat "$work/$1.jsonl" >/dev/null
    t0=$(now)
    "$build/ambertide" import="$work/$1.jsonl" access_database="$work/$1.accdb" table=t \
        logfile="$work/$1.log" 2>/dev/null
    t1=$(now)
    got=$(sqlite3 "$work/$1.accdb" "select count(*), count(distinct id), sum(name = 'n' || id) from t")
    want="$rows|$rows|$((rows - $([ "$1" = widen ] && echo 1 || echo 0)))"
    [ "$got" = "$want" ] || { echo "$1: $got, not $want" >&2; exit 1; }
    if [ "$1" = widen ] && [ -n "$expect" ] && ! grep -q "$expect" "$work/$1.log"; then
        echo "widen: the table was not widened in place" >&2
        exit 1
    fi
    echo "$t1 - $t0" | bc
}
ratios=""
r=1
while [ "$r" -le "$rounds" ]; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    if [ $((r % 2)) -eq 1 ]; then
        plain=$(run plain)
        widen=$(run widen)
    else
        widen=$(run widen)
        plain=$(run plain)
    fi
    ratio=$(echo "scale=3; $widen / $plain" | bc)
    ratios="$ratios $ratio"
    echo "round $r: plain $plain s, widened $widen s: ratio $ratio (load $load)"
    r=$((r + 1))
done
median=$(echo $ratios | tr ' ' '\n' | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "median ratio widened / plain: $median (load after: $(cut -d' ' -f1-3 /proc/loadavg))"
