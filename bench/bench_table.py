#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the import benchmark's rounds (written by scripts/bench): per data
form and tool the medians over the rounds of wall time, processor time and
peak memory, and the medians of each run's ratio to sqlite3's run of the same
round; then the goals beside those figures. Exits 1 when a run failed its
verification (exit code, row count, checksum).

Input: one line per run, tab-separated:
  round position form tool rows wall_s cpu_s peak_kb load_before load_after status
"""
import argparse
import statistics
import sys

MiB = 1024


def load(path):
    runs = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if len(p) != 11:
                continue
            runs.append(dict(round=int(p[0]), form=p[2], tool=p[3], rows=int(p[4]), wall=float(p[5]),
                             cpu=float(p[6]), peak=int(p[7]), before=float(p[8]), after=float(p[9]), status=p[10]))
    return runs


def median(values):
    return statistics.median(values) if values else None


def ratios(runs, form, rows, tool, base, key):
    """Per round: tool's figure over base's figure, both runs verified."""
    by_round = {}
    for r in runs:
        if r["form"] == form and r["rows"] == rows and r["status"] == "ok":
            by_round.setdefault(r["round"], {})[r["tool"]] = r
    out = []
    for pair in by_round.values():
        if tool in pair and base in pair and pair[base][key] > 0:
            out.append(pair[tool][key] / pair[base][key])
    return out


def fmt(value, form=".2f", suffix=""):
    return "-" if value is None else f"{value:{form}}{suffix}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("results")
    ap.add_argument("--machine", default="")
    args = ap.parse_args()
    runs = load(args.results)
    if not runs:
        print("no results", file=sys.stderr)
        return 1
    names = {"lines": "JSON lines", "array": "array"}
    groups = []
    for r in runs:
        if (r["form"], r["rows"]) not in groups:
            groups.append((r["form"], r["rows"]))
    failed = [r for r in runs if r["status"] != "ok"]
    summary = {}

    for form, rows in groups:
        tools = []
        for r in runs:
            if r["form"] == form and r["rows"] == rows and r["tool"] not in tools:
                tools.append(r["tool"])
        mine = [r for r in runs if r["form"] == form and r["rows"] == rows]
        rounds = len({r["round"] for r in mine})
        loads = [r["before"] for r in mine] + [r["after"] for r in mine]
        print(f"{names.get(form, form)}, {rows:,} records, {rounds} rounds; "
              f"load average (1 min) around the runs: median {median(loads):.2f}, {min(loads):.2f} to {max(loads):.2f}")
        print(f"  {'tool':<17} {'wall s':>7} {'cpu s':>7} {'wall/sqlite3':>13} {'cpu/sqlite3':>12} "
              f"{'peak MiB':>9} {'verified':>9}")
        for tool in tools:
            ok = [r for r in mine if r["tool"] == tool and r["status"] == "ok"]
            total = sum(1 for r in mine if r["tool"] == tool)
            wall_ratio = median(ratios(runs, form, rows, tool, "sqlite3", "wall"))
            cpu_ratio = median(ratios(runs, form, rows, tool, "sqlite3", "cpu"))
            peak = median([r["peak"] / MiB for r in ok])
            summary[(form, rows, tool)] = dict(wall=wall_ratio, cpu=cpu_ratio, peak=peak)
            print(f"  {tool:<17} {fmt(median([r['wall'] for r in ok])):>7} {fmt(median([r['cpu'] for r in ok])):>7} "
                  f"{fmt(wall_ratio, '.2f', 'x'):>13} {fmt(cpu_ratio, '.2f', 'x'):>12} {fmt(peak, '.0f'):>9} "
                  f"{len(ok):>4} of {total}")
        print()

    print("Goals (medians of per-round ratios):")

    def goal(text, figure, passed):
        print(f"  {text:<58} {figure:<22} {'-' if passed is None else 'met' if passed else 'MISSED'}")

    for form, rows in groups:
        name = names.get(form, form)
        a = ratios(runs, form, rows, "ambertide", "duckdb", "wall")
        if a:
            goal(f"{name}: wall time at most DuckDB's", f"{median(a):.2f}x DuckDB", median(a) <= 1.0)
        s = summary.get((form, rows, "ambertide"))
        if s and s["cpu"] is not None:
            goal(f"{name}: processor time at most 0.8x sqlite3's", f"{s['cpu']:.2f}x sqlite3", s["cpu"] <= 0.8)
        if s and s["wall"] is not None and form == "array":
            goal(f"{name}: wall time at most 0.45x sqlite3's", f"{s['wall']:.2f}x sqlite3", s["wall"] <= 0.45)
        i = ratios(runs, form, rows, "ambertide-import", "ambertide", "wall")
        if i:
            goal(f"{name}: import= within 1.05x of the session", f"{median(i):.3f}x the session", median(i) <= 1.05)
        b = ratios(runs, form, rows, "ambertide", "ambertide-base", "wall")
        if b:
            c = median(ratios(runs, form, rows, "ambertide", "ambertide-base", "cpu"))
            goal(f"{name}: this build against the base build", f"{median(b):.2f}x wall, {c:.2f}x cpu", None)
        if s and s["peak"] is not None:
            goal(f"{name}, {rows:,} records: peak memory under 100 MiB", f"{s['peak']:.0f} MiB", s["peak"] < 100)
    if args.machine:
        print()
        print(f"Machine: {args.machine}")
    for r in failed:
        print(f"FAILED: round {r['round']}, {r['form']}, {r['tool']}: {r['status']}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
