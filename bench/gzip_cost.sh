#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What reading a compressed source costs: import= of the benchmark's N
# records from the plain file and from a gzip copy of it, each into a new
# database, in turn, PAIRS times; every run's rows are counted. Prints each
# run's wall time, the medians and the median of the pair ratios (gzip/plain).
#   bench/gzip_cost.sh [build/release/ambertide] [ROWS] [PAIRS]
# BENCH_FORM=array times the one-array document instead of JSON lines.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prog=$(realpath "${1:-build/release/ambertide}")
rows=${2:-1000000}
pairs=${3:-5}
work=${BENCH_WORK:-$(dirname "$prog")/gzip-bench}
mkdir -p "$work"
if [ "${BENCH_FORM:-lines}" = array ]; then
  plain="$work/records-$rows.json"
else
  plain="$work/records-$rows.jsonl"
fi
packed="$plain.gz"
[ -f "$plain" ] || python3 "$here/gen_records.py" --rows "$rows" --out "$work" >/dev/null
[ -f "$packed" ] || gzip -6 -c "$plain" > "$packed"

run() {  # $1: source file, $2: table; prints the wall time in seconds
  local db="$work/$2.accdb" start end got
  rm -f "$db"
  cat "$1" > /dev/null
  start=$(date +%s.%N)
  "$prog" import="$1" access_database="$db" table=records quiet=1 > /dev/null
  end=$(date +%s.%N)
  got=$(sqlite3 "$db" "select count(*) from records")
  [ "$got" = "$rows" ] || { echo "gzip_cost: $2 run stored $got of $rows rows" >&2; exit 1; }
  echo "$end - $start" | bc
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run "$plain" plain > /dev/null   # warm-up: file cache
gz=() pl=() ratios=()
for _ in $(seq "$pairs"); do
  a=$(run "$packed" packed)
  b=$(run "$plain" plain)
  gz+=("$a"); pl+=("$b"); ratios+=("$(echo "scale=5; $a / $b" | bc)")
  echo "gzip ${a}s  plain ${b}s"
done
echo "files: plain $(stat -c %s "$plain") bytes, gzip $(stat -c %s "$packed") bytes"
echo "median gzip:  $(printf '%s\n' "${gz[@]}" | median)s"
echo "median plain: $(printf '%s\n' "${pl[@]}" | median)s"
echo "median ratio: $(printf '%s\n' "${ratios[@]}" | median)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
