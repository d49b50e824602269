#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Movie-like records as JSON lines: a title, a year, a cast array of 0-30
names and a genres array of 0-4 (about 8 child rows a record on average
after the empty ones). Deterministic for a given --rows."""
import argparse
import json
import random

GENRES = ["Drama", "Comedy", "Action", "Thriller", "Romance", "Horror", "Documentary", "Crime", "Family", "Western"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rows", type=int, default=1000000)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rng = random.Random(7)
    names = ["%s %s" % (a, b) for a in ("Ada", "Ben", "Cy", "Dee", "Ed", "Flo", "Gil", "Hal", "Ivy", "Jo")
             for b in ("Byrne", "Okafor", "Martin", "Singh", "Novak", "Lund", "Russo", "Silva", "Moreau", "Kato")]
    cast_rows = genre_rows = 0
    with open(args.out, "w", encoding="utf-8") as out:
        for i in range(1, args.rows + 1):
            # Most films list a few actors; some none, a few many.
            cast = rng.sample(names, min(30, int(rng.expovariate(1 / 7)))) if rng.random() > 0.1 else []
            genres = rng.sample(GENRES, rng.randint(0, 4))
            cast_rows += len(cast)
            genre_rows += len(genres)
            out.write(json.dumps({"title": "Film %d" % i, "year": 1950 + i % 75, "cast": cast, "genres": genres},
                                 ensure_ascii=False))
            out.write("\n")
    print(cast_rows, genre_rows)


if __name__ == "__main__":
    main()
