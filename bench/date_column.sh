#!/bin/sh
# SPDX-License-Identifier: MIT
# Dates into DateTime columns with two builds of the program, in turns whose
# order alternates (base, new; new, base; ...): JSON lines whose members are a
# date alone ("2024-09-08") and a date and time with "T" ("2024-09-08T00:30:00"),
# the forms that are rewritten on their way into the column. Each run starts
# from a copy of an empty database, every run's rows are checked value by
# value, and the medians and the median of the pair ratios are printed with
# the load.
# Usage: bench/date_column.sh BASE_BUILD_DIR BUILD_DIR [ROWS] [PAIRS]
set -eu
base=$(cd "${1:?usage: date_column.sh BASE_BUILD_DIR BUILD_DIR [ROWS] [PAIRS]}" && pwd)
build=$(cd "${2:?usage: date_column.sh BASE_BUILD_DIR BUILD_DIR [ROWS] [PAIRS]}" && pwd)
rows=${3:-300000}
pairs=${4:-5}
work=${BENCH_WORK:-$build/date-bench}
mkdir -p "$work"
work=$(cd "$work" && pwd)
data=$work/days_$rows.jsonl
[ -s "$data" ] || python3 -c '
import datetime, sys
start = datetime.date(1990, 1, 1)
with open(sys.argv[1], "w") as f:
    for i in range(1, int(sys.argv[2]) + 1):
        d = start + datetime.timedelta(days=i % 15000)
        f.write("{\"id\": %d, \"d\": \"%s\", \"t\": \"%sT%02d:%02d:00\"}\n" % (i, d, d, i % 24, i % 60))
' "$data" "$rows"
# What every row must hold, from the source itself.
expected=$(python3 -c '
import hashlib, json, sys
h = hashlib.sha1()
for line in open(sys.argv[1]):
    r = json.loads(line)
    h.update(("%d|%s 00:00:00|%s\n" % (r["id"], r["d"], r["t"].replace("T", " "))).encode())
print(h.hexdigest())
' "$data")

rm -f "$work/empty.accdb"
echo "create table [days] ([id] Long, [d] DateTime, [t] DateTime)" >"$work/days.sql"
"$build/ambertide" access_database="$work/empty.accdb" sql="$work/days.sql" quiet=1
printf '%s\r\n' "[Load]" "ConvertType=JsonToTable" "SourceType=Json" "DestType=Table" "SourceStoreType=File" \
    "SourceFile=$data" "DataItem=[]" "Sublevel=1" "DestTable=days" "LoadType=0" \
    "DestFields=id*Long**|d*DateTime*yyyy-mm-dd*|t*DateTime*yyyy-mm-ddThh:mi:ss*" \
    "LoadRowsType=All" "ErrorsToAllow=0" >"$work/days.jif"

now() { date +%s.%N; }
# Times one run of the program in $1 (seconds on standard output) and checks every row.
run() {
    cp "$work/empty.accdb" "$work/run.accdb"
    t0=$(now)
    "$1/ambertide" access_database="$work/run.accdb" session="$work/days.jif" quiet=1 >/dev/null 2>&1 \
        || { echo "date_column: the run of $1 failed" >&2; exit 1; }
    t1=$(now)
    got=$(sqlite3 "$work/run.accdb" "select id || '|' || d || '|' || t from days order by id" | python3 -c '
import hashlib, sys
h = hashlib.sha1()
for line in sys.stdin:
    h.update(line.encode())
print(h.hexdigest())')
    [ "$got" = "$expected" ] || { echo "date_column: the table of $1 does not hold the source's dates" >&2; exit 1; }
    echo "$t1 - $t0" | bc
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run "$base" >/dev/null; run "$build" >/dev/null  # warm-up: file cache, program pages
olds="" news="" ratios=""
i=1
while [ "$i" -le "$pairs" ]; do
    if [ $((i % 2)) -eq 1 ]; then a=$(run "$base"); b=$(run "$build"); else b=$(run "$build"); a=$(run "$base"); fi
    echo "pair $i: base ${a}s  new ${b}s  load $(cut -d' ' -f1 /proc/loadavg)"
    olds="$olds $a"; news="$news $b"; ratios="$ratios $(echo "scale=4; $b / $a" | bc)"
    i=$((i + 1))
done
echo "$rows rows, median base: $(echo $olds | tr ' ' '\n' | median)s, median new: $(echo $news | tr ' ' '\n' | median)s"
echo "median ratio new/base: $(echo $ratios | tr ' ' '\n' | median)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
