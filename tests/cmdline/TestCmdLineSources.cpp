// SPDX-License-Identifier: MIT
// Black-box tests of what the command line makes of its sources: how their
// records are laid out, the texts and dates it stores, what it says, the rows
// a window selects, the names it gives and what it leaves behind. Each case
// is a small file through the real program, read back with SQL.
#include "CmdLineRun.h"
#include "TestHttpServer.h"
#include "TestUtil.h"
#include "UMyIniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class CmdLineSources : public ::testing::Test {
protected:
    // Every path is resolved inside FDir, so cases can reuse short names such as "forced.json"
    // without reaching outside the test's own folder.
    QString Path(const QString& name) const { return FDir.File(name); }
    // Writes the text and hands back the full path, so a case can pass the result straight to Args
    // or into an argument such as import=.
    QString Write(const QString& name, const QString& text)
    {
        WriteFileText(Path(name), text);
        return Path(name);
    }
    // Builds the smallest command line a run needs, the source and the database to fill, with any
    // extra settings appended after them; for example, Args(f, {"table=t"}) gives import=f,
    // access_database=<db>, table=t.
    QStringList Args(const QString& source, const QStringList& more = {}) const
    {
        return QStringList{QStringLiteral("import=") + source, QStringLiteral("access_database=") + db} + more;
    }
    // Each result row comes back as one string; the expectations below show several columns joined
    // by '|', as in "a|1.5" for select id, mag.
    QStringList Rows(const QString& sql) const { return Query(db, sql); }
    // Folds all column names into one comma-joined row in table_info order, so a whole layout is
    // compared as a single element, e.g. "id,name,note".
    QStringList Columns(const QString& table) const
    {
        return Rows(QStringLiteral("select group_concat(name, ',') from pragma_table_info('%1')").arg(table));
    }

    TTestDir FDir;
    // db is built from Path, which uses FDir, so FDir must stay declared above db: members are
    // initialised in declaration order.
    QString db = Path(QStringLiteral("target.accdb"));
};

// A nested object or array stored as JSON text escapes only what JSON must:
// every other character stays as the source wrote it, so that LIKE finds it,
// in the table's column, in a child table's and in an SQL script alike.
TEST_F(CmdLineSources, NestedValuesKeepTheirCharacters)
{
    const struct {
        const char* name;
        const char* value;   // the member's JSON
        const char* stored;  // the column's text
    } cases[] = {
        {"Korean", R"({"ko": "안도라"})", R"({"ko":"안도라"})"},
        {"accents, signs and an emoji", R"({"a": ["é", "€", "😀", "\u00e9"]})", R"({"a":["é","€","😀","é"]})"},
        {"what JSON escapes", R"({"q": "a\"b\\c", "nl": "x\ny\tz"})", R"({"q":"a\"b\\c","nl":"x\ny\tz"})"},
        {"a slash stays", R"({"url": "http:\/\/x.org/a"})", R"({"url":"http://x.org/a"})"},
        {"a control character", R"({"c": "\u0001"})", R"({"c":"\u0001"})"},
        {"a lone surrogate keeps its escape", R"({"s": "a\ud800b"})", R"({"s":"a\uD800b"})"},
    };
    // Each case becomes one JSON line holding its value twice, as member o of the record and as n
    // inside the single element of kids, so both the main table and the child table receive it; id
    // is the case's index.
    QString text;
    for (int i = 0; i < int(std::size(cases)); ++i)
        text += QStringLiteral("{\"id\": %1, \"o\": %2, \"kids\": [{\"n\": %2}]}\n").arg(i).arg(QString::fromUtf8(cases[i].value));
    const QString file = Write(QStringLiteral("nested.jsonl"), text);
    const QString session = Path(QStringLiteral("nested.jif"));
    // arrays=tables sends kids to its own table, which the queries find as nested_kids;
    // save_session records this run so that the script step below can replay it.
    TSplitRun run = RunSplit(Args(file, {QStringLiteral("arrays=tables"), QStringLiteral("save_session=") + session}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QString stored = QString::fromUtf8(cases[i].stored);
        EXPECT_EQ(Rows(QStringLiteral("select o from nested where id = %1").arg(i)), QStringList{stored});
        // The child row is found through the parent's _row, not its id, so this also checks that
        // nested_id points at the right parent.
        EXPECT_EQ(Rows(QStringLiteral("select n from nested_kids where nested_id = "
                                      "(select _row from nested where id = %1)").arg(i)),
                  QStringList{stored});
    }
    EXPECT_EQ(Rows(QStringLiteral("select id from nested where o like '%안도라%'")), QStringList{QStringLiteral("0")});

    // The script of the same session writes the same texts.
    const QString script = Path(QStringLiteral("nested.sql"));
    // Edits the saved session so that replaying it also writes an SQL script, in UTF-8, so the
    // non-ASCII texts can be compared as written.
    TMyIniFile ini(session);
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("SaveToSqlFile"), script);
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("SqlToSqlEncoding"), QStringLiteral("UTF-8"));
    run = RunSplit({QStringLiteral("session=") + session});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString statements = ReadFileText(script);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the SQL literal the script must contain: the stored text in single quotes, with
        // each ' doubled as SQL requires.
        const QString literal = QLatin1Char('\'') + QString::fromUtf8(c.stored).replace(QLatin1Char('\''), QStringLiteral("''"))
                                + QLatin1Char('\'');
        // Each literal appears exactly twice, once for column o of nested and once for n of
        // nested_kids.
        EXPECT_EQ(statements.count(literal), 2) << statements.toStdString();
    }
}

// A file is JSON lines only when its lines parse one by one; format= says
// the layout where the start of a file misleads.
TEST_F(CmdLineSources, TheLayoutIsFoundByParsing)
{
    // Each case gives a file, extra arguments, a query on table t and the rows it must return,
    // compared in full and in order; in the first, the opening line is not a whole JSON value, so
    // the file is read as one document and dataitem=features picks the array.
    const struct {
        const char* name;
        const char* text;
        QStringList more;
        const char* query;
        QStringList rows;
    } cases[] = {
        {"a document written one element per line",
         "{\"type\":\"FeatureCollection\",\"features\":[{\"id\":\"a\",\"mag\":1.5},\n{\"id\":\"b\",\"mag\":2},\n"
         "{\"id\":\"c\",\"mag\":0.5}]}\n",
         {QStringLiteral("dataitem=features")}, "select id, mag from t order by id", {"a|1.5", "b|2.0", "c|0.5"}},
        {"JSON lines", "{\"id\":\"a\"}\n{\"id\":\"b\"}\n", {}, "select id from t order by id", {"a", "b"}},
        {"lines of arrays after a line of names", "[\"asin\",\"brand\"]\n[\"B1\",\"Nokia\"]\n[\"B2\",null]\n", {},
         "select asin || '/' || ifnull(brand, '-') from t order by asin", {"B1/Nokia", "B2/-"}},
        {"lines of arrays without names", "[1,\"x\",true]\n[2,\"y\",false]\n", {},
         "select value_1, value_2, value_3 from t order by value_1", {"1|x|-1", "2|y|0"}},
        {"format=lines on one line", "{\"id\":\"a\"}\n", {QStringLiteral("format=lines")}, "select id from t", {"a"}},
    };
    // n gives each case its own file name, f0.json, f1.json and so on.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the database before each case makes table t start empty, so rows from earlier
        // cases never mix in.
        QFile::remove(db);
        const QString file = Write(QStringLiteral("f%1.json").arg(n++), QString::fromUtf8(c.text));
        // table=t fixes the table name, so every query can name t whatever the file is called; the
        // case with lines of arrays without names expects columns value_1 to value_3 and booleans
        // stored as -1 and 0.
        const TSplitRun run = RunSplit(Args(file, QStringList{QStringLiteral("table=t")} + c.more));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(Rows(QString::fromUtf8(c.query)), c.rows);
    }

    // Forced, a layout that does not fit says where it fails.
    const struct {
        const char* name;
        const char* text;
        const char* format;
        const char* error;
    } forced[] = {
        {"JSON lines as a document", "{\"id\":\"a\"}\n{\"id\":\"b\"}\n", "document", "Unexpected text"},
        {"a document as lines", "{\"features\":[{\"id\":\"a\"},\n{\"id\":\"b\"}]}\n", "lines", "Invalid"},
        {"no such format", "{\"id\":\"a\"}\n", "csv", "format=csv is not one of lines, document."},
    };
    // Each forced layout must fail with exit code 1, and its message must contain the given text:
    // where parsing broke, or the list of formats allowed.
    for (const auto& f : forced) {
        SCOPED_TRACE(f.name);
        QFile::remove(db);
        const QString file = Write(QStringLiteral("forced.json"), QString::fromUtf8(f.text));
        const TSplitRun run = RunSplit(Args(file, {QStringLiteral("format=") + QLatin1String(f.format)}));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(f.error))) << run.err.toStdString();
    }

    // The session keeps the layout it was told.
    const QString lines = Write(QStringLiteral("one.json"), QStringLiteral("{\"id\":\"a\"}\n"));
    const QString session = Path(QStringLiteral("one.jif"));
    QFile::remove(db);
    // A single line parses as a document too, so the saved Format key shows that the explicit
    // format=lines was kept, not found again.
    ASSERT_EQ(RunSplit(Args(lines, {QStringLiteral("format=lines"), QStringLiteral("save_session=") + session})).exitCode, 0);
    EXPECT_EQ(TMyIniFile(session).ReadString(QStringLiteral("Load"), QStringLiteral("Format"), QString()),
              QStringLiteral("lines"));
    // Replaying the session loads into the same database without removing it, so table one now
    // holds the row twice, hence two "a".
    ASSERT_EQ(RunSplit({QStringLiteral("session=") + session}).exitCode, 0);
    EXPECT_EQ(Rows(QStringLiteral("select id from one")), QStringList({QStringLiteral("a"), QStringLiteral("a")}));
}

// A source that is no JSON is named with what it looks like; a data item is
// found as jq writes it too, and one that is not there names what there is;
// the closing warning speaks of a bad file only when one got rows.
TEST_F(CmdLineSources, MessagesSayWhatHappened)
{
    const struct {
        const char* name;
        const char* text;
        const char* kind;
    } notJson[] = {
        {"CSV", "id,name\n1,ann\n2,bob\n", "CSV"},
        {"HTML", "<!DOCTYPE html>\n<html><body><h1>Not Found</h1></body></html>\n", "HTML"},
        {"XML", "<?xml version=\"1.0\"?>\n<items><item id=\"1\"/></items>\n", "XML"},
    };
    // Every loop rewrites export.json, and the message must name that path and what the start of
    // the file looks like, word for word.
    for (const auto& c : notJson) {
        SCOPED_TRACE(c.name);
        const QString file = Write(QStringLiteral("export.json"), QString::fromUtf8(c.text));
        const TSplitRun run = RunSplit(Args(file));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("File \"%1\" is not JSON: it starts like %2.").arg(file, QLatin1String(c.kind))))
            << run.err.toStdString();
    }
    // After three refused sources the database either does not exist or holds no object, since &&
    // reads sqlite_master only when the file is there: a source that is not JSON creates nothing.
    EXPECT_FALSE(QFileInfo::exists(db) && !Rows(QStringLiteral("select name from sqlite_master")).isEmpty());

    const QString issues =
        Write(QStringLiteral("issues.json"), QStringLiteral("{\"data\": {\"total\": 2, \"items\": [{\"id\": 1}, {\"id\": 2}]}}"));
    const QString pages =
        Write(QStringLiteral("pages.json"), QStringLiteral("{\"data\": [{\"items\": [{\"id\": 3}]}, {\"items\": [{\"id\": 4}]}]}"));
    // A case with an empty rows list is an error case; the others give the ids table t must hold.
    const struct {
        const char* name;
        QString file;
        const char* dataItem;
        QStringList rows;  // of table t; none: the error
        const char* error;
    } items[] = {
        {"jq's path", issues, "data.items", {"1", "2"}, ""},
        {"DuckDB's path", issues, "$.data.items", {"1", "2"}, ""},
        {"an index in the path", pages, "data[1].items", {"4"}, ""},
        {"the program's path", pages, "{}|data^0|items", {"3"}, ""},
        {"a member that is not there", issues, "data.itemz", {},
         "no member \"itemz\"; the members there are \"total\", \"items\"."},
        {"an element that is not there", pages, "data[2].items", {},
         "\"data\" has no element 2; there is an array of 2 elements (its first is [0])."},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.name);
        QFile::remove(db);
        const TSplitRun run = RunSplit(Args(c.file, {QStringLiteral("dataitem=") + QLatin1String(c.dataItem), QStringLiteral("table=t")}));
        // Error cases must exit with 1 and name what the path found instead; they then skip the
        // row check, since no table is expected.
        if (c.rows.isEmpty()) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(QLatin1String(c.error))) << run.err.toStdString();
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select id from t order by id")), c.rows);
    }
    // Without table=, this run names the table items, after the last member of the path, and its
    // only column is id; the wrapper members data and total make no columns.
    QFile::remove(db);
    EXPECT_EQ(RunSplit(Args(issues, {QStringLiteral("dataitem=data.items")})).exitCode, 0);
    EXPECT_EQ(Columns(QStringLiteral("items")), QStringList{QStringLiteral("id")});

    // Into an existing table: a member no field takes is said, a refused
    // value goes to the bad file, and only then is a bad file spoken of.
    const QString sql = Write(QStringLiteral("t.sql"), QStringLiteral("create table t (id Long);"));
    // dest_sql= runs a script against the database with no import, creating t with a single Long
    // field so that the runs below load into an existing table.
    ASSERT_EQ(RunSplit({QStringLiteral("access_database=") + db, QStringLiteral("dest_sql=") + sql}).exitCode, 0);
    const QString extra = Write(QStringLiteral("extra.jsonl"), QStringLiteral("{\"id\": 1, \"x\": 2}\n"));
    // Member x has no field in t: the run ends with exit code 2, not 0 or 1, says what was not
    // imported, and neither mentions nor creates a bad file, since no row was refused.
    TSplitRun run = RunSplit(Args(extra, {QStringLiteral("table=t")}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("not imported"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("Rows were rejected"))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("extra_bad.txt"))));
    // "abc" cannot go into the Long field id, so the first record is refused while the second
    // loads.
    const QString refused = Write(QStringLiteral("refused.jsonl"), QStringLiteral("{\"id\": \"abc\"}\n{\"id\": 2}\n"));
    // With errors=5 the run still ends with 2, and the closing warning names the bad file, the
    // source name plus _bad.txt, next to the source.
    run = RunSplit(Args(refused, {QStringLiteral("table=t"), QStringLiteral("errors=5")}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Rows were rejected: they are in the bad file %1.")
                                     .arg(Path(QStringLiteral("refused_bad.txt")))))
        << run.err.toStdString();
}

// A date or a date-time without a zone is stored by the calendar alone: in a
// zone whose clocks skip its midnight (Santiago, Beirut) or its whole day
// (Apia), and in any other, it keeps its day and its time.
TEST_F(CmdLineSources, DatesKeepTheirDayInEveryZone)
{
    // Rows 1 and 4 are bare dates; row 4 is the day Apia skipped, and rows 2 and 3 fall just after
    // the skipped midnights of Santiago and Beirut; row 5's 02:30 lies in the hour Central
    // European clocks skip that morning.
    const QString file = Write(QStringLiteral("days.jsonl"), QStringLiteral(
        "{\"id\": 1, \"d\": \"2024-09-08\"}\n"
        "{\"id\": 2, \"d\": \"2024-09-08T00:30:00\"}\n"
        "{\"id\": 3, \"d\": \"2024-03-31 00:15:00\"}\n"
        "{\"id\": 4, \"d\": \"2011-12-30\"}\n"
        "{\"id\": 5, \"d\": \"2024-03-31T02:30:00\"}\n"));
    // A bare date is stored with 00:00:00, and the T between date and time becomes a space.
    const QStringList stored{QStringLiteral("1|2024-09-08 00:00:00"), QStringLiteral("2|2024-09-08 00:30:00"),
                             QStringLiteral("3|2024-03-31 00:15:00"), QStringLiteral("4|2011-12-30 00:00:00"),
                             QStringLiteral("5|2024-03-31 02:30:00")};
    for (const char* zone : {"UTC", "America/Santiago", "Asia/Beirut", "Pacific/Apia", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        QFile::remove(db);
        // TZ is set only in the child's environment, so each run sees its own zone while the
        // test's zone stays untouched.
        const TSplitRun run = RunSplit(Args(file), QByteArray(),
                                       [&](QProcessEnvironment& e) { e.insert(QStringLiteral("TZ"), QLatin1String(zone)); });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The column must be DATETIME in every zone, so the values are stored as dates, not as
        // texts that would pass unchanged anyway.
        EXPECT_EQ(Rows(QStringLiteral("select type from pragma_table_info('days') where name = 'd'")),
                  QStringList{QStringLiteral("DATETIME")});
        EXPECT_EQ(Rows(QStringLiteral("select id, d from days order by id")), stored);
    }
}

// skip= and rows= select the rows of session= as of import=, and the run
// reads no record past them: a later member makes no column, a broken
// record there fails nothing.
TEST_F(CmdLineSources, RowWindowsSelectTheRowsAndStopReading)
{
    QString clean;
    for (int i = 1; i <= 6; ++i)
        clean += QStringLiteral("{\"id\": %1}\n").arg(i);
    // Record 7 adds member late and record 8 is not valid JSON; any window ending within the first
    // six records must neither make a late column nor fail.
    const QString tail = QStringLiteral("{\"id\": 7, \"late\": \"L\"}\n{\"id\": 8, oops\n");
    const QString lines = Write(QStringLiteral("w.jsonl"), clean + tail);
    QString array = QStringLiteral("[");
    for (int i = 1; i <= 6; ++i)
        array += QStringLiteral("{\"id\": %1},").arg(i);
    // The document holds seven elements, the last one with late, and no broken record.
    const QString document = Write(QStringLiteral("w.json"), array + QStringLiteral("{\"id\": 7, \"late\": \"L\"}]"));
    const struct {
        const char* name;
        QString file;
        QStringList window;
        QStringList ids;
    } cases[] = {
        {"JSON lines, rows", lines, {QStringLiteral("rows=3")}, {"1", "2", "3"}},
        {"JSON lines, skip and rows", lines, {QStringLiteral("skip=1"), QStringLiteral("rows=2")}, {"2", "3"}},
        {"JSON lines, to the window's end", lines, {QStringLiteral("skip=4"), QStringLiteral("rows=2")}, {"5", "6"}},
        {"document, skip and rows", document, {QStringLiteral("skip=1"), QStringLiteral("rows=2")}, {"2", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(db);
        const TSplitRun run = RunSplit(Args(c.file, QStringList{QStringLiteral("table=w")} + c.window));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select id from w order by id")), c.ids);
        // A column list of only id shows the run stopped reading before record 7.
        EXPECT_EQ(Columns(QStringLiteral("w")), QStringList{QStringLiteral("id")});
    }

    // A session's rows: its own window, or the command line's in its place.
    QFile::remove(db);
    const QString start = Write(QStringLiteral("start.jsonl"), QStringLiteral("{\"id\": 0}\n"));
    // This first run creates table w, so the session below loads into an existing table.
    ASSERT_EQ(RunSplit(Args(start, {QStringLiteral("table=w")})).exitCode, 0);
    const QString session = Path(QStringLiteral("w.jif"));
    // The hand-written session sets its own window, SkipRows=0 and LoadRows=1, and points at the
    // JSON lines file with the broken tail.
    WriteFileText(session, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"
                                          "SourceStoreType=File\r\nSourceFile=%1\r\nSublevel=1\r\nDestTable=w\r\n"
                                          "LoadType=0\r\nDestFields=id***\r\n%2[TargetDB]\r\nDatabase=%3\r\n")
                               .arg(lines, QStringLiteral("LoadRowsType=Part\r\nSkipRows=0\r\nLoadRows=1\r\n"), db));
    const struct {
        const char* name;
        QStringList window;
        QStringList added;
    } sessions[] = {
        {"the session's own window", {}, {"1"}},
        {"rows= in its place", {QStringLiteral("rows=2")}, {"1", "2"}},
        {"skip= keeps the session's rows", {QStringLiteral("skip=3")}, {"4"}},
        {"both", {QStringLiteral("skip=4"), QStringLiteral("rows=2")}, {"5", "6"}},
    };
    for (const auto& c : sessions) {
        SCOPED_TRACE(c.name);
        // Each pass first empties w by script, so the check sees only the rows that this run
        // added.
        ASSERT_EQ(RunSplit({QStringLiteral("access_database=") + db, QStringLiteral("dest_sql=") + Write(QStringLiteral("d.sql"), QStringLiteral("delete from w;"))}).exitCode, 0);
        const TSplitRun run = RunSplit(QStringList{QStringLiteral("session=") + session} + c.window);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select id from w order by id")), c.added);
    }
    // A window value that is not a whole number of at least 1 fails with exit code 1 and a message
    // repeating the argument.
    const TSplitRun bad = RunSplit({QStringLiteral("session=") + session, QStringLiteral("rows=abc")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("rows=abc is not a whole number of at least 1."))) << bad.err.toStdString();
}

// A folder names its table; a new table that a failed run stored nothing in
// is dropped again, so that the mended file makes it afresh; a URL's
// download goes when the import ends, a saved session's download stays.
TEST_F(CmdLineSources, NamesAndLeftovers)
{
    const QString movies = Path(QStringLiteral("movies"));
    ASSERT_TRUE(QDir().mkpath(movies));
    WriteFileText(movies + QStringLiteral("/movies_1990s.json"), QStringLiteral("[{\"title\": \"A\", \"year\": 1994}]"));
    WriteFileText(movies + QStringLiteral("/movies_2000s.json"), QStringLiteral("[{\"title\": \"B\", \"year\": 2004}]"));
    // A trailing slash makes the source a folder; both files go into one table named after the
    // folder, movies.
    TSplitRun run = RunSplit(Args(movies + QLatin1Char('/')));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select title from movies order by year")), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    // Exactly one table starting with movies shows that no table was made per file.
    EXPECT_EQ(Rows(QStringLiteral("select name from sqlite_master where type = 'table' and name like 'movies%'")),
              QStringList{QStringLiteral("movies")});

    const QString broken = Write(QStringLiteral("orders.jsonl"), QStringLiteral("{\"id\": 1, \"name\": \"a\"}\n{\"id\": 2, \"name\": }\n"));
    // The second record is not valid JSON, so the run fails with 1 and the new orders table, which
    // stored nothing, must be gone.
    run = RunSplit(Args(broken));
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from sqlite_master where name = 'orders'")), QStringList{QStringLiteral("0")});
    // The mended file brings member note only in its second record; columns id,name,note show that
    // the table was made afresh from this file.
    WriteFileText(broken, QStringLiteral("{\"id\": 1, \"name\": \"a\"}\n{\"id\": 2, \"name\": \"b\", \"note\": \"n\"}\n"));
    run = RunSplit(Args(broken));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Columns(QStringLiteral("orders")), QStringList{QStringLiteral("id,name,note")});
    EXPECT_EQ(Rows(QStringLiteral("select id, name, ifnull(note, '') from orders order by id")),
              QStringList({QStringLiteral("1|a|"), QStringLiteral("2|b|n")}));

    TTestHttpServer server;
    ASSERT_TRUE(server.Start());
    TTestRoute route;
    route.Body = "[{\"id\": \"q1\", \"mag\": 2.5}]";
    server.SetRoute(QStringLiteral("/feed/quakes.json"), route);
    const QString home = Path(QStringLiteral("home"));
    // HOME and XDG_DATA_HOME point into the test folder, so downloads land in dataFolder, which
    // the test can inspect.
    const auto inHome = [&](QProcessEnvironment& e) {
        e.insert(QStringLiteral("HOME"), home);
        e.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    };
    const QString dataFolder = home + QStringLiteral("/share/Ambertide");
    // Lists everything under dataFolder relative to it, subfolders included, leaving out
    // config.ini so that only downloads count.
    auto filesThere = [&] {
        QStringList files;
        for (QDirIterator it(dataFolder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(dataFolder).relativeFilePath(it.next());
        files.removeAll(QStringLiteral("config.ini"));
        return files;
    };
    const QString url = server.Url(QStringLiteral("/feed/quakes.json"));
    // The table is named quakes after the URL's file name, and once the import ends no download
    // remains.
    run = RunSplit(Args(url), QByteArray(), inHome);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id from quakes")), QStringList{QStringLiteral("q1")});
    EXPECT_EQ(filesThere(), QStringList());

    const QString session = Path(QStringLiteral("quakes.jif"));
    // With save_session= the download is still gone after the run, yet the session records as
    // SourceFile a path in dataFolder.
    run = RunSplit(Args(url, {QStringLiteral("save_session=") + session}), QByteArray(), inHome);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(filesThere(), QStringList());
    EXPECT_EQ(TMyIniFile(session).ReadString(QStringLiteral("Load"), QStringLiteral("SourceFile"), QString()),
              dataFolder + QStringLiteral("/quakes.json"));
    // Replaying the session downloads again and keeps the file; the database was never removed, so
    // its third run brings quakes to three rows.
    run = RunSplit({QStringLiteral("session=") + session}, QByteArray(), inHome);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from quakes")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(filesThere(), QStringList{QStringLiteral("quakes.json")});
}

}  // namespace
