#!/bin/sh
# What the pass over every record costs: `columns=` (the pass and a sample,
# nothing written) against a whole `import=` of the same file into a new table
# (the pass, then the run), in alternating rounds; each import's rows counted.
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
ratios=""
r=1
while [ "$r" -le "$rounds" ]; do
    rm -f "$work/t.accdb"
    cat "$src" >/dev/null
    sync
    load=$(cut -d' ' -f1 /proc/loadavg)
    # Alternate which goes first, so that neither always meets the warmer cache.
    if [ $((r % 2)) -eq 1 ]; then
        t0=$(now); "$build/ambertide" columns="$src" sublevel=2 >/dev/null; t1=$(now)
        "$build/ambertide" import="$src" access_database="$work/t.accdb" table=records sublevel=2; t2=$(now)
        pass=$(echo "$t1 - $t0" | bc); import=$(echo "$t2 - $t1" | bc)
    else
        t0=$(now); "$build/ambertide" import="$src" access_database="$work/t.accdb" table=records sublevel=2; t1=$(now)
        "$build/ambertide" columns="$src" sublevel=2 >/dev/null; t2=$(now)
        import=$(echo "$t1 - $t0" | bc); pass=$(echo "$t2 - $t1" | bc)
    fi
    got=$(sqlite3 "$work/t.accdb" "select count(*) from records")
    [ "$got" = "$rows" ] || { echo "round $r: $got rows imported, not $rows" >&2; exit 1; }
    ratio=$(echo "scale=3; $pass / $import" | bc)
    ratios="$ratios $ratio"
    echo "round $r: pass $pass s, import $import s, share $ratio (load $load)"
    r=$((r + 1))
done
median=$(echo $ratios | tr ' ' '\n' | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "median share of the pass in the import: $median (load after: $(cut -d' ' -f1-3 /proc/loadavg))"
