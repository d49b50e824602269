#!/bin/sh
# SPDX-License-Identifier: MIT
# The same 1,000,000-row session through the wizard's convert page (offscreen)
# and through the command line, in turns, in one run; then a Stop on the wizard.
# Usage: [STOP_AFTER_MS=N] bench/wizard_vs_cmdline.sh BUILD_DIR [ROWS] [ROUNDS]
set -eu
build=${1:?usage: wizard_vs_cmdline.sh BUILD_DIR [ROWS] [ROUNDS]}
rows=${2:-1000000}
rounds=${3:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/bench/gen_records.py" --rows "$rows" --out "$work" --lines-only >/dev/null
src=$(ls "$work"/*.jsonl | head -n 1)
db=$work/wizard.accdb
cols="id name email age score active joined balance notes address.street address.city address.zip address.country"
types="Long|Text(255)|Text(255)|Long|Double|YesNo|DateTime|Double|Text(255)|Text(255)|Text(255)|Text(255)|Text(255)"
defs=""; fields=""; i=1
for c in $cols; do
    t=$(echo "$types" | cut -d'|' -f$i)
    defs="$defs${defs:+,}[$c] $t"; fields="$fields${fields:+|}$c*$t**"; i=$((i + 1))
done
echo "create table [records] ($defs)" >"$work/create.sql"
"$build/ambertide" access_database="$db" sql="$work/create.sql" logfile="$work/create.log"
# "Replace": every run starts from an empty table.
printf '%s\r\n' "[Load]" "ConvertType=JsonToTable" "SourceType=Json" "DestType=Table" "SourceStoreType=File" \
    "SourceFile=$src" "DataItem=[]" "Sublevel=2" "DestTable=records" "LoadType=1" "DestFields=$fields" \
    "LoadRowsType=All" "ErrorsToAllow=0" "LogFile=$work/run.log" >"$work/job.jif"
now() { date +%s.%N; }
r=1
while [ "$r" -le "$rounds" ]; do
    t0=$(now); "$build/ambertide" access_database="$db" session="$work/job.jif" logfile="$work/cmd.log"; t1=$(now)
    "$build/bench/wizard_bench" access_database="$db" session="$work/job.jif" >"$work/wizard.out"; t2=$(now)
    # The wizard's process also spends 1 s idle measuring the window's answer times.
    echo "round $r: command line $(echo "$t1 - $t0" | bc) s, wizard process $(echo "$t2 - $t1" | bc) s"
    sed 's/^/    /' "$work/wizard.out"
    r=$((r + 1))
done
# Stop in the middle of the record loop (the file is counted first, which takes a while).
"$build/bench/wizard_bench" access_database="$db" session="$work/job.jif" stop_after_ms="${STOP_AFTER_MS:-20000}"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
