#!/bin/sh
# SPDX-License-Identifier: MIT
# The JSON source page on a 10 GB JSON-lines file: the tree and the first
# rows must show within 1 s of the name being typed, from a cold page cache
# too; the record count follows on its own thread while the window answers.
# Rounds alternate cold (the file's pages dropped from the page cache) and
# warm; each prints one line of source_page_bench, the load beside it.
#
#   bench/source_page_large.sh [BUILD_DIR] [WORK_DIR] [ROUNDS]
#
# BUILD_DIR is a release build with -DAMBERTIDE_BENCH=ON (default build/release).
# The file (about 10 GiB) is made in WORK_DIR and deleted at the end.
set -eu
here=$(dirname "$0")
build=${1:-build/release}
work=${2:-/tmp/ambertide-large}
rounds=${3:-5}
mkdir -p "$work"
big="$work/large.jsonl"
trap 'rm -f "$big" "$work/chunk.jsonl" "$work"/records*.json*' EXIT
# 100 MB of records, repeated 100 times: the page reads the head and the count reads it all.
chunk=$(python3 "$here/gen_records.py" --rows 360000 --lines-only --out "$work")
mv "$chunk" "$work/chunk.jsonl"
: > "$big"
i=0
while [ $i -lt 100 ]; do cat "$work/chunk.jsonl" >> "$big"; i=$((i + 1)); done
ls -l "$big"
# Cold: the file's own pages leave the page cache (posix_fadvise DONTNEED),
# which fincore confirms; the rest of the machine's cache stays.
drop() {
    sync
    python3 -c 'import os, sys; fd = os.open(sys.argv[1], os.O_RDONLY); os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)' "$big"
    echo "cold ($(fincore --noheadings --output RES "$big" 2>/dev/null || echo '?') cached)"
}
r=1
while [ $r -le "$rounds" ]; do
    echo "round $r, $(drop), load $(cut -d' ' -f1-3 /proc/loadavg)"
    "$build/bench/source_page_bench" "$big"
    echo "round $r, warm, load $(cut -d' ' -f1-3 /proc/loadavg)"
    "$build/bench/source_page_bench" "$big"
    echo "round $r, typing on after 2 s of counting, $(drop), load $(cut -d' ' -f1-3 /proc/loadavg)"
    "$build/bench/source_page_bench" "$big" --retype-after 2000
    r=$((r + 1))
done
