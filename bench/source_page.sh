#!/bin/sh
# SPDX-License-Identifier: MIT
# The JSON source page on large files: a JSON-lines file of about 1 GB must
# show its tree and 10 preview rows within 2 s without being held in memory;
# a single-array document of about 400 MB must stay under 1.5x its size.
#
#   bench/source_page.sh [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR is a release build with -DAMBERTIDE_BENCH=ON (default build/release).
set -eu
here=$(dirname "$0")
build=${1:-build/release}
work=${2:-bench-work}
# About 290 bytes a compact record (4.3 million: 1.2 GB), about 390 a pretty-printed one (400 MB).
lines=$(python3 "$here/gen_records.py" --rows 4300000 --lines-only --out "$work")
array=$(python3 "$here/gen_records.py" --rows 1050000 --array-only --out "$work")
for f in "$lines" "$array"; do
    # The first run may read from disk, the second from the page cache.
    "$build/bench/source_page_bench" "$f"
    "$build/bench/source_page_bench" "$f"
done
