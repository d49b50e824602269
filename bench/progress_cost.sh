#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the terminal progress line costs: the same import of N JSON lines run
# on a pseudo-terminal (script) with the progress line, and with quiet=1 (no
# progress, same terminal), in turn, PAIRS times; prints each run's wall time,
# the medians and the median of the pair ratios.
#   bench/progress_cost.sh [build/release/ambertide] [ROWS] [PAIRS]
set -euo pipefail
prog=$(realpath "${1:-build/release/ambertide}")
rows=${2:-1000000}
pairs=${3:-5}
work=${BENCH_WORK:-$(dirname "$prog")/progress-bench}
mkdir -p "$work"
data="$work/rows_$rows.jsonl"
[ -f "$data" ] || python3 -c "
import sys
with open(sys.argv[1], 'w') as f:
    for i in range(1, int(sys.argv[2]) + 1):
        f.write('{\"id\": %d, \"amount\": %d.5, \"name\": \"item %d\"}\n' % (i, i % 1000, i))
" "$data" "$rows"
db="$work/progress.accdb"
rm -f "$db"
echo "create table Orders (id Long, amount Double, name Text(50));" > "$work/schema.sql"
"$prog" access_database="$db" sql="$work/schema.sql" quiet=1
printf '%s\r\n' '[Load]' 'ConvertType=JsonToTable' 'SourceType=Json' 'DestType=Table' 'SourceStoreType=File' \
  "SourceFile=$data" 'Sublevel=1' 'DestTable=Orders' 'LoadType=1' 'DestFields=id***|amount***|name***' \
  'ErrorsToAllow=0' '[TargetDB]' "Database=$db" > "$work/progress.jif"

run() {  # $1: extra parameter; prints the wall time in seconds
  local start end
  start=$(date +%s.%N)
  script -qec "'$prog' session='$work/progress.jif' $1" /dev/null > /dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

run "" > /dev/null   # warm-up: file cache, database pages
with=() without=() ratios=()
for _ in $(seq "$pairs"); do
  a=$(run "")
  b=$(run "quiet=1")
  with+=("$a"); without+=("$b"); ratios+=("$(echo "scale=5; $a / $b" | bc)")
  echo "progress ${a}s  quiet ${b}s"
done
echo "median with progress: $(printf '%s\n' "${with[@]}" | median)s"
echo "median quiet:         $(printf '%s\n' "${without[@]}" | median)s"
echo "median ratio:         $(printf '%s\n' "${ratios[@]}" | median)"
