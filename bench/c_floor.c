// SPDX-License-Identifier: MIT
/* The floor of a JSON-lines load on this machine: a naive scan of each line
 * for its scalar values in order (nested objects flattened by just reading on),
 * bound by position to one prepared insert into a table without checks, one
 * commit every 1,000 rows, WAL with synchronous NORMAL like the engine. No
 * value rule of Ambertide is applied; the figure says how far below the
 * program's own time the file and SQLite alone go.
 *
 *   c_floor DB FILE.jsonl COLUMNS [ROWS_PER_COMMIT [CHECKPOINT_PAGES]]
 *
 * The two options measure the writer's choices on SQLite's own work: rows
 * per transaction (default 1,000) and the WAL size in pages at which SQLite
 * checkpoints (default SQLite's own, 1,000).
 *
 * The table "records" must exist with COLUMNS columns; values beyond them are
 * dropped, missing ones are NULL.
 */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void die(sqlite3* db, const char* what)
{
    fprintf(stderr, "c_floor: %s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    exit(1);
}

static void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, NULL, NULL, NULL) != SQLITE_OK)
        die(db, sql);
}

/* Binds the scalar values of one line in order; returns how many it met. */
static int bind_line(sqlite3_stmt* insert, char* p, int columns)
{
    int n = 0;
    int expect_value = 0;
    while (*p) {
        const char c = *p;
        if (c == ':') {
            expect_value = 1;
            ++p;
            continue;
        }
        if (c == '"') {
            char* start = ++p;
            while (*p && *p != '"')
                p += (*p == '\\' && p[1]) ? 2 : 1;
            if (expect_value && n < columns)
                sqlite3_bind_text(insert, ++n, start, (int)(p - start), SQLITE_STATIC);
            else if (expect_value)
                ++n;
            expect_value = 0;
            if (*p)
                ++p;
            continue;
        }
        if (expect_value && (c == '-' || (c >= '0' && c <= '9'))) {
            char* end = p;
            int real = 0;
            while (*end && !strchr(",}] \t\r\n", *end)) {
                real |= *end == '.' || *end == 'e' || *end == 'E';
                ++end;
            }
            if (n < columns) {
                if (real)
                    sqlite3_bind_double(insert, ++n, strtod(p, NULL));
                else
                    sqlite3_bind_int64(insert, ++n, strtoll(p, NULL, 10));
            }
            p = end;
            expect_value = 0;
            continue;
        }
        if (expect_value && (c == 't' || c == 'f' || c == 'n')) {
            if (n < columns) {
                ++n;
                if (c == 'n')
                    sqlite3_bind_null(insert, n);
                else
                    sqlite3_bind_int(insert, n, c == 't' ? -1 : 0);
            }
            p += c == 'f' ? 5 : 4;
            expect_value = 0;
            continue;
        }
        if (c == '{')
            expect_value = 0;
        ++p;
    }
    return n;
}

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 6) {
        fprintf(stderr, "usage: c_floor DB FILE.jsonl COLUMNS [ROWS_PER_COMMIT [CHECKPOINT_PAGES]]\n");
        return 2;
    }
    const int columns = atoi(argv[3]);
    const long block = argc > 4 && atol(argv[4]) > 0 ? atol(argv[4]) : 1000;
    FILE* in = fopen(argv[2], "rb");
    if (!in) {
        perror(argv[2]);
        return 1;
    }
    sqlite3* db = NULL;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK)
        die(db, "open");
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    if (argc > 5)
        sqlite3_wal_autocheckpoint(db, atoi(argv[5]));

    char sql[4096] = "insert into records values (?";
    for (int i = 1; i < columns; ++i)
        strcat(sql, ",?");
    strcat(sql, ")");
    sqlite3_stmt* insert = NULL;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &insert, NULL) != SQLITE_OK)
        die(db, sql);

    char* line = NULL;
    size_t capacity = 0;
    ssize_t length;
    long rows = 0;
    exec(db, "BEGIN");
    while ((length = getline(&line, &capacity, in)) > 0) {
        if (length < 2)
            continue;
        sqlite3_clear_bindings(insert);
        bind_line(insert, line, columns);
        if (sqlite3_step(insert) != SQLITE_DONE)
            die(db, "insert");
        sqlite3_reset(insert);
        if (++rows % block == 0)
            exec(db, "COMMIT; BEGIN");
    }
    exec(db, "COMMIT");
    sqlite3_finalize(insert);
    sqlite3_close(db);
    free(line);
    fclose(in);
    printf("%ld rows\n", rows);
    return 0;
}
