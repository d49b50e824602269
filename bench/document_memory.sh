#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory of import= on a large JSON document whose records lie under a
# member ({"meta": {...}, "records": [...]}, as GeoJSON's "features"), plain
# and gzip'ed, beside the same records as JSON lines. ROUNDS strict rotating
# rounds (the order of the three moves on by one every round), each run into
# a new database, every run's rows counted. Prints each run and the medians
# of wall time and peak resident memory (MiB).
#   bench/document_memory.sh [BUILD_DIR or PROGRAM] [ROWS] [ROUNDS]
# 2,700,000 records (the default) make a document of about 1 GB.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prog=$(realpath "${1:-build/release}")
[ -d "$prog" ] && prog=$prog/ambertide
rows=${2:-2700000}
rounds=${3:-5}
[ "$rounds" -ge 5 ] || { echo "document_memory: at least 5 rounds" >&2; exit 2; }
work=${BENCH_WORK:-$(dirname "$prog")/document-bench}
mkdir -p "$work"
lines="$work/records-$rows.jsonl"
array="$work/records-$rows.json"
doc="$work/document-$rows.json"
packed="$doc.gz"
[ -f "$lines" ] && [ -f "$array" ] || python3 "$here/gen_records.py" --rows "$rows" --out "$work" >/dev/null
if [ ! -f "$doc" ]; then
  { printf '{"meta": {"source": "bench", "rows": %s},\n "records": ' "$rows"; cat "$array"; printf ',\n "more": null}\n'; } > "$doc"
fi
[ -f "$packed" ] || gzip -6 -c "$doc" > "$packed"

run() {  # $1: form name, $2: source file, more: parameters; prints "wall peak_MiB"
  local form=$1 source=$2 db="$work/$1.accdb" out got
  shift 2
  rm -f "$db"
  cat "$source" > /dev/null
  out=$( { /usr/bin/time -f "%e %M" "$prog" import="$source" access_database="$db" table=records quiet=1 "$@" > /dev/null; } 2>&1 | tail -1)
  got=$(sqlite3 "$db" "select count(*) from records")
  [ "$got" = "$rows" ] || { echo "document_memory: $form stored $got of $rows rows" >&2; exit 1; }
  awk '{ printf "%s %.0f\n", $1, $2 / 1024 }' <<< "$out"
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

forms=(lines document gzip)
declare -A walls peaks
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  for k in 0 1 2; do
    form=${forms[$(( (round + k) % 3 ))]}
    case $form in
      lines) result=$(run lines "$lines") ;;
      document) result=$(run document "$doc" dataitem=records) ;;
      gzip) result=$(run gzip "$packed" dataitem=records) ;;
    esac
    read -r wall peak <<< "$result"
    walls[$form]+="$wall "
    peaks[$form]+="$peak "
    echo "round $round, $form: ${wall}s, ${peak} MiB, load $(cut -d' ' -f1 /proc/loadavg)"
  done
done
echo "files: lines $(stat -c %s "$lines"), document $(stat -c %s "$doc"), gzip $(stat -c %s "$packed") bytes"
for form in "${forms[@]}"; do
  echo "$form: median wall $(tr ' ' '\n' <<< "${walls[$form]}" | grep . | median)s, median peak $(tr ' ' '\n' <<< "${peaks[$form]}" | grep . | median) MiB"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
