#!/bin/sh
# SPDX-License-Identifier: MIT
# The same short JSON lines into a table whose text column is Memo and into
# one where it is Text(255), in turns (memo, text, memo, text ...): each run
# starts from a copy of an empty database, every run's rows are checked, and
# the medians and the median of the pair ratios are printed with the load.
# Usage: bench/memo_vs_text.sh BUILD_DIR [ROWS] [PAIRS]
# The work folder (BENCH_WORK, default BUILD_DIR/memo-bench) keeps run-memo.sh
# and run-text.sh, one timed run each, for timing with other tools.
set -eu
build=$(cd "${1:?usage: memo_vs_text.sh BUILD_DIR [ROWS] [PAIRS]}" && pwd)
rows=${2:-300000}
pairs=${3:-5}
work=${BENCH_WORK:-$build/memo-bench}
mkdir -p "$work"
work=$(cd "$work" && pwd)
data=$work/notes_$rows.jsonl
[ -s "$data" ] || python3 -c '
import sys
with open(sys.argv[1], "w") as f:
    for i in range(1, int(sys.argv[2]) + 1):
        f.write("{\"id\": %d, \"note\": \"note %d\"}\n" % (i, i))
' "$data" "$rows"

for kind in memo text; do
    type=Memo; [ "$kind" = text ] && type='Text(255)'
    rm -f "$work/$kind-empty.accdb"
    echo "create table [notes] ([id] Long, [note] $type)" >"$work/$kind.sql"
    "$build/ambertide" access_database="$work/$kind-empty.accdb" sql="$work/$kind.sql" logfile="$work/$kind-create.log" quiet=1
    printf '%s\r\n' "[Load]" "ConvertType=JsonToTable" "SourceType=Json" "DestType=Table" "SourceStoreType=File" \
        "SourceFile=$data" "DataItem=[]" "Sublevel=1" "DestTable=notes" "LoadType=0" "DestFields=id*Long**|note*$type**" \
        "LoadRowsType=All" "ErrorsToAllow=0" "LogFile=$work/$kind.log" >"$work/$kind.jif"
    cat >"$work/run-$kind.sh" <<EOF
cp "$work/$kind-empty.accdb" "$work/$kind.accdb"
exec "$build/ambertide" access_database="$work/$kind.accdb" session="$work/$kind.jif" quiet=1
EOF
done

now() { date +%s.%N; }
# Times one run (seconds on standard output) and checks that every row holds its own note.
run() {
    t0=$(now)
    sh "$work/run-$1.sh" >/dev/null 2>&1 || { echo "memo_vs_text: the $1 run failed, see $work/$1.log" >&2; exit 1; }
    t1=$(now)
    good=$(sqlite3 "$work/$1.accdb" "select count(*) from notes where note = 'note ' || id")
    [ "$good" = "$rows" ] || { echo "memo_vs_text: the $1 table holds $good good rows of $rows" >&2; exit 1; }
    echo "$t1 - $t0" | bc
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run memo >/dev/null; run text >/dev/null  # warm-up: file cache, program pages
memo="" text="" ratios=""
i=1
while [ "$i" -le "$pairs" ]; do
    a=$(run memo); b=$(run text)
    echo "pair $i: memo ${a}s  text ${b}s"
    memo="$memo $a"; text="$text $b"; ratios="$ratios $(echo "scale=4; $a / $b" | bc)"
    i=$((i + 1))
done
echo "$rows rows, median memo: $(echo $memo | tr ' ' '\n' | median)s, median text: $(echo $text | tr ' ' '\n' | median)s"
echo "median ratio memo/text: $(echo $ratios | tr ' ' '\n' | median)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
