#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What child tables cost: import= of ROWS movie-like records (a cast array of
# 0-30 names, a genres array of 0-4) with arrays=tables against the same
# import with the arrays as JSON text, ROUNDS times, the pair's order turned
# round every round (tables first, then text first), each run into a new
# database with the source in the page cache; every run's parent and child
# rows are counted. Prints each run's wall time and peak memory, the medians and
# the median of the pair ratios (tables/text, of wall and of processor time),
# with the load before and after.
#   bench/array_tables.sh [build/release/ambertide] [ROWS] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prog=$(realpath "${1:-build/release/ambertide}")
rows=${2:-1000000}
rounds=${3:-5}
work=${BENCH_WORK:-$(dirname "$prog")/array-bench}
mkdir -p "$work"
src="$work/movies-$rows.jsonl"
counts="$src.counts"
[ -f "$counts" ] || python3 "$here/gen_movies.py" --rows "$rows" --out "$src" > "$counts"
read -r cast genres < "$counts"

run() {  # $1: arrays=, prints "seconds peak-MB processor-seconds"
  local db="$work/$1.accdb" out
  rm -f "$db"
  out=$( { /usr/bin/time -f '%e %M %U %S' "$prog" import="$src" access_database="$db" table=movies arrays="$1" quiet=1 \
            > /dev/null; } 2>&1 | tail -1)
  [ "$(sqlite3 "$db" 'select count(*) from movies')" = "$rows" ] || { echo "array_tables: $1 lost rows" >&2; exit 1; }
  if [ "$1" = tables ]; then
    [ "$(sqlite3 "$db" 'select count(*) from movies_cast')" = "$cast" ] \
      && [ "$(sqlite3 "$db" 'select count(*) from movies_genres')" = "$genres" ] \
      || { echo "array_tables: child rows lost" >&2; exit 1; }
  fi
  echo "$out" | awk '{ printf "%s %.0f %.2f\n", $1, $2 / 1024, $3 + $4 }'
}
# A run that lost rows ends the bench.
measure() { local out; out=$(run "$1") || exit 1; echo "$out"; }
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "records: $rows, child rows: $cast cast + $genres genres"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
cat "$src" > /dev/null
tt=() tx=() ratios=() cpu=() mt=() mx=()
for i in $(seq "$rounds"); do
  if [ $((i % 2)) = 1 ]; then
    ta=$(measure tables) || exit 1; tb=$(measure text) || exit 1
  else
    tb=$(measure text) || exit 1; ta=$(measure tables) || exit 1
  fi
  read -r a am ac <<< "$ta"
  read -r b bm bc <<< "$tb"
  tt+=("$a"); tx+=("$b"); mt+=("$am"); mx+=("$bm")
  ratios+=("$(echo "scale=5; $a / $b" | bc)"); cpu+=("$(echo "scale=5; $ac / $bc" | bc)")
  echo "tables ${a}s ${am} MB ${ac}s processor  text ${b}s ${bm} MB ${bc}s processor"
done
t=$(printf '%s\n' "${tt[@]}" | median)
echo "median tables: ${t}s, $(printf '%s\n' "${mt[@]}" | median) MB peak;" \
     "$(echo "($rows + $cast + $genres) / $t" | bc) rows/s (parent and child rows)"
echo "median text:   $(printf '%s\n' "${tx[@]}" | median)s, $(printf '%s\n' "${mx[@]}" | median) MB peak"
echo "median ratio:  $(printf '%s\n' "${ratios[@]}" | median) (processor time: $(printf '%s\n' "${cpu[@]}" | median))"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
