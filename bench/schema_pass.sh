#!/bin/sh
# SPDX-License-Identifier: MIT
# What the pass over every record costs within an import: `import=` of
# JSON lines into a new table, in several rounds; each run's log says how long
# its pass took ("Columns and types from N records, read in S s.", or from the
# first records when the run checks the later ones as it reads them), which is
# set against the run's whole wall time. Every run's rows are counted.
# Usage: bench/schema_pass.sh BUILD_DIR [ROWS] [ROUNDS]
set -eu
build=${1:?usage: schema_pass.sh BUILD_DIR [ROWS] [ROUNDS]}
rows=${2:-1000000}
rounds=${3:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/bench/gen_records.py" --rows "$rows" --out "$work" --lines-only >/dev/null
src=$(ls "$work"/*.jsonl | head -n 1)
now() { date +%s.%N; }
shares=""
r=1
while [ "$r" -le "$rounds" ]; do
    rm -f "$work/t.accdb"
    cat "$src" >/dev/null
    sync
    load=$(cut -d' ' -f1 /proc/loadavg)
    t0=$(now)
    rm -f "$work/run.log"
    "$build/ambertide" import="$src" access_database="$work/t.accdb" table=records sublevel=2 \
        logfile="$work/run.log" 2>/dev/null
    t1=$(now)
    got=$(sqlite3 "$work/t.accdb" "select count(*) from records")
    [ "$got" = "$rows" ] || { echo "round $r: $got rows imported, not $rows" >&2; exit 1; }
    pass=$(sed -n 's/.*Columns and types from \(the first \)\{0,1\}[0-9]* records, read in \([0-9.]*\) s[.;].*/\2/p' "$work/run.log")
    wall=$(echo "$t1 - $t0" | bc)
    share=$(echo "scale=3; $pass / $wall" | bc)
    shares="$shares $share"
    echo "round $r: import $wall s, of which the pass $pass s: share $share (load $load)"
    r=$((r + 1))
done
median=$(echo $shares | tr ' ' '\n' | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "median share of the pass in the import: $median (load after: $(cut -d' ' -f1-3 /proc/loadavg))"
