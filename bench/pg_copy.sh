#!/bin/sh
# SPDX-License-Identifier: MIT
# JSON lines into a PostgreSQL table by import=, against psql's \copy of the
# same rows already converted to CSV, on the same server in the same run.
# Each round runs import= into a new table (dropped outside the timing: the
# import makes it, as a first import does), \copy, and import= into the
# existing, emptied table, the first of them moving on by one every round;
# every run's rows are checked, and the load is taken around each round.
# Prints the medians, the median of the ratios of each round, rows per
# second, the peak memory of each program and the load before and after.
# Usage: bench/pg_copy.sh BUILD_DIR [ROWS] [ROUNDS]
# The work folder (BENCH_WORK, default BUILD_DIR/pg-copy-bench) keeps the data
# and a server of its own (fsync off, a Unix socket in the folder), stopped at the end.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: pg_copy.sh BUILD_DIR [ROWS] [ROUNDS]}" && pwd)
rows=${2:-1000000}
rounds=${3:-5}
work=${BENCH_WORK:-$build/pg-copy-bench}
mkdir -p "$work"
work=$(cd "$work" && pwd)
server=$work/server

data=$(python3 "$here/gen_records.py" --rows "$rows" --lines-only --out "$work")
csv=$work/records-$rows.csv
# The rows as the import stores them: the nested address as four columns.
[ -s "$csv" ] || python3 -c '
import csv, json, sys
with open(sys.argv[1]) as src, open(sys.argv[2], "w", newline="") as out:
    w = csv.writer(out)
    for line in src:
        r = json.loads(line)
        a = r.pop("address")
        w.writerow(list(r.values()) + [a["street"], a["city"], a["zip"], a["country"]])
' "$data" "$csv"

"$here/../scripts/pg-test-server" start "$server"
trap '"$here/../scripts/pg-test-server" stop "$server"' EXIT
export PGPASSWORD=ambertide
uri="postgresql://ambertide@/postgres?host=$server"
sql() { psql -X -q -t -A -v ON_ERROR_STOP=1 "$uri" -c "$1"; }

import() {
    "$build/ambertide" postgres="$uri" import="$data" table=records sublevel=2 logfile="$work/import.log" quiet=1
}
# The first import makes the table with the types it infers; \copy fills one just like it.
import
sql "create table records_copy (like records)"

now() { date +%s.%N; }
timefile=$work/time.txt
# Runs one side (copy, import into a new table, import into the existing
# one); prints "seconds peak_kb" after checking its rows.
run() {
    table=records; [ "$1" = copy ] && table=records_copy
    if [ "$1" = new ]; then sql "drop table records"; else sql "truncate $table"; fi
    t0=$(now)
    if [ "$1" = copy ]; then
        /usr/bin/time -f %M -o "$timefile" psql -X -q -v ON_ERROR_STOP=1 "$uri" -c "\\copy records_copy from '$csv' csv" >/dev/null
    else
        /usr/bin/time -f %M -o "$timefile" "$build/ambertide" postgres="$uri" import="$data" table=records sublevel=2 \
            logfile="$work/import.log" quiet=1 >/dev/null 2>&1 || { echo "pg_copy: the import failed, see $work/import.log" >&2; exit 1; }
    fi
    t1=$(now)
    good=$(sql "select count(*) from $table where email like '%.%' || id || '@example.org'")
    [ "$good" = "$rows" ] || { echo "pg_copy: $table holds $good good rows of $rows" >&2; exit 1; }
    echo "$(echo "$t1 - $t0" | bc) $(tail -1 "$timefile")"
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run copy >/dev/null  # warm-up: file cache, program pages
imports="" copies="" existing="" ratios="" existingRatios="" importPeak="" copyPeak=""
i=1
while [ "$i" -le "$rounds" ]; do
    # The three runs take turns at going first: round i starts with run i of the three.
    before=$(cut -d' ' -f1 /proc/loadavg)
    k=0
    while [ "$k" -lt 3 ]; do
        case $(( (i - 1 + k) % 3 )) in
        0) set -- $(run new); a=$1; importPeak="$importPeak $2" ;;
        1) set -- $(run copy); b=$1; copyPeak="$copyPeak $2" ;;
        2) set -- $(run existing); e=$1 ;;
        esac
        k=$((k + 1))
    done
    echo "round $i: import ${a}s  copy ${b}s  import into the existing table ${e}s  (load $before -> $(cut -d' ' -f1 /proc/loadavg))"
    imports="$imports $a"; copies="$copies $b"; existing="$existing $e"
    ratios="$ratios $(echo "scale=4; $a / $b" | bc)"; existingRatios="$existingRatios $(echo "scale=4; $e / $b" | bc)"
    i=$((i + 1))
done
mi=$(echo $imports | tr ' ' '\n' | median)
mc=$(echo $copies | tr ' ' '\n' | median)
echo "$rows rows, median import: ${mi}s ($(echo "$rows / $mi" | bc) rows/s), median psql copy: ${mc}s ($(echo "$rows / $mc" | bc) rows/s)"
echo "median ratio import/copy: $(echo $ratios | tr ' ' '\n' | median)"
echo "median ratio import into the existing table/copy: $(echo $existingRatios | tr ' ' '\n' | median)"
echo "median peak memory: import $(echo $importPeak | tr ' ' '\n' | median) KiB, psql $(echo $copyPeak | tr ' ' '\n' | median) KiB"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
