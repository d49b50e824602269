// SPDX-License-Identifier: MIT
// Session files run end to end with the product's own JSON source, folder
// source and table destination: loaded through the factory, run by the
// executor with the log outputer of the command-line road.

#include "RealSessionFixture.h"
#include "UFolderChoiceOptions.h"
#include "USourceSetOptions.h"

#include "UException.h"

namespace {

// Runs whole sessions end to end. Each test writes a JSON source and a session file of Key=Value
// settings into the test folder, runs it, then checks the rows of the table, the file of rejected
// rows, the log lines, and any moved or written files. The ConvertType setting picks a single file
// or a folder. LoadType picks Append (0), Replace (1), Update (2) or Upsert (3), and any other
// value is refused when the session is loaded. One test builds the session, executor and outputer
// itself so it can change folder options between loading and running.
TEST_F(TRealSessionTest, OneFileSessionWithARejectedRow)
{
    // The record whose id is the string "x" is rejected, while ids 1 and 3 are stored.
    const QString json = Json(QStringLiteral("orders.json"), {"1", "\"x\"", "3"});
    const QString log = Dir.File(QStringLiteral("run.log"));
    const QString session = Write(QStringLiteral("one.jif"),
                                  {"ConvertType=JsonToTable", "SourceStoreType=File", "SourceFile=" + json,
                                   "DataItem={}|data", "Sublevel=1", "DestTable=Orders", "LoadType=0",
                                   "ErrorsToAllow=5", "LogFile=" + log});
    ASSERT_TRUE(Run(session, log));
    EXPECT_EQ(Ids(), (QStringList{"1", "3"}));
    const QString bad = Dir.File(QStringLiteral("orders_bad.txt"));
    // Rejected records go to "<source>_bad.txt" beside the source, written with a BOM, a header
    // line and one CR LF line per record.
    EXPECT_EQ(ReadFileBytes(bad), QByteArray("\xEF\xBB\xBF\"id\",\"name\"\r\n\"x\",\"n\"\r\n"));
    const QStringList lines = LogLines(log);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Start Convert"));
    // Two records were converted and one was rejected, within the five errors allowed.
    EXPECT_TRUE(lines.contains(QStringLiteral("2 records    Elapsed: 00:00:00.  1 rows can not convert.")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // The log ends with the total converted records, then "End Convert".
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Total Convert Records: 2", "End Convert"}));
}

TEST_F(TRealSessionTest, FolderSessionAppendsAndMovesTheConvertedFiles)
{
    // A row that already exists before the run, so the test can check that Append keeps it.
    DBFactory->Connection().ExecSQL(QStringLiteral("insert into Orders (id, name) values (99, 'old')"));
    Json(QStringLiteral("in/a.json"), {"1", "2"});
    // b.json is cut off in the middle, so it cannot be converted completely; a.json and c.json are
    // whole.
    WriteFileText(Dir.File(QStringLiteral("in/b.json")), QStringLiteral("{\"data\":[{\"id\":"));
    Json(QStringLiteral("in/c.json"), {"5"});
    const QString log = Dir.File(QStringLiteral("set.log"));
    const QString session = Write(QStringLiteral("set.jin"),
                                  {"ConvertType=JsonSetToTable", "DataFolder=" + Dir.File("in"), "Filter=*.json",
                                   "MoveFiles=1", "MoveToFolder=" + Dir.File("done"), "DataItem={}|data",
                                   "DestTable=Orders", "LoadType=0", "LogFile=" + log});
    // The move target is created before the run.
    QDir().mkpath(Dir.File(QStringLiteral("done")));
    ASSERT_TRUE(Run(session, log));
    // The new ids come from a.json and c.json, and 99 is the row that existed before.
    EXPECT_EQ(Ids(), (QStringList{"1", "2", "5", "99"}));
    const QStringList lines = LogLines(log);
    const int total = lines.indexOf(QStringLiteral("Total 3 files"));
    ASSERT_GE(total, 0) << lines.join(QLatin1Char('\n')).toStdString();
    // The summary counts all three files as converted but marks b.json as failed (partly) and
    // names its path.
    EXPECT_EQ(lines.mid(total), (QStringList{"Total 3 files", "Converted 3 files", "Succeeded 2 files",
                                             "Failed (partly) 1 files", "Failed (partly) files:", Dir.File("in/b.json")}));
    // Only the files that succeeded are moved to "done"; b.json stays in the input folder.
    EXPECT_TRUE(QFileInfo::exists(Dir.File(QStringLiteral("done/a.json"))));
    EXPECT_TRUE(QFileInfo::exists(Dir.File(QStringLiteral("done/c.json"))));
    EXPECT_TRUE(QFileInfo::exists(Dir.File(QStringLiteral("in/b.json"))));
}

// "FileName As Column" gives each row of a folder the name of its file, with
// or without its extension, as the wizard saves the map: the selection names
// the column "FileName", which is no member of the records.
TEST_F(TRealSessionTest, EachRowOfAFolderGetsTheNameOfItsFile)
{
    // A table with an extra FileName column, to receive each row's file name.
    DBFactory->Connection().ExecSQL(QStringLiteral("create table Files (id Long, name Text(20), FileName Text(50))"));
    QDir().mkpath(Dir.File(QStringLiteral("in")));
    WriteFileText(Dir.File(QStringLiteral("in/a.json")), QStringLiteral("{\"id\":1,\"name\":\"x\"}\n{\"id\":2,\"name\":\"y\"}\n"));
    WriteFileText(Dir.File(QStringLiteral("in/b.json")), QStringLiteral("{\"id\":3,\"name\":\"z\"}\n"));
    const QString log = Dir.File(QStringLiteral("files.log"));
    const QString file = Write(QStringLiteral("files.jin"), {"ConvertType=JsonSetToTable", "DataFolder=" + Dir.File("in"),
                                                             "Filter=*.json", "DataItem=[]", "DestTable=Files", "LoadType=0",
                                                             "Columns=1|2|3", "SelectedColumnNames=id|name|FileName",
                                                             "MapColumns=1", "DestFields=id**NULL|name**NULL|FileName**NULL",
                                                             "LogFile=" + log});
    const struct {
        bool withoutExt;
        QStringList rows;
    } cases[] = {{false, {"1|a.json", "2|a.json", "3|b.json"}}, {true, {"1|a", "2|a", "3|b"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withoutExt);
        // The table is emptied before each case, so each case is checked only against its own
        // rows.
        DBFactory->Connection().ExecSQL(QStringLiteral("delete from Files"));
        std::unique_ptr<TConvertSession> session = Factory->CreateSessionFromFile(file);
        // Each dynamic_cast to a reference throws std::bad_cast if the session has other option
        // types, which fails the test.
        auto& set = dynamic_cast<TNItemSourceSetOptions&>(session->SourceSetOptions());
        auto& folder = dynamic_cast<TFolderChoiceOptions&>(set.ChoiceOptions());
        folder.SetFileNameAsColumn(true);
        folder.SetFileNameWithoutExt(c.withoutExt);
        // Refresh is called after changing the folder options and before anything runs the
        // session.
        set.Refresh();
        // The executor and the log outputer come from the same session file, but SetSession hands
        // the executor the session edited above.
        std::unique_ptr<TSessionExecutor> executor = Factory->CreateExecutor(file);
        std::unique_ptr<TOutputer> outputer = Factory->CreateOutputer(file, log);
        executor->SetSession(session.get());
        executor->SetOutputer(outputer.get());
        ASSERT_TRUE(executor->Execute());
        TUniQuery query(&DBFactory->Connection());
        query.SetSQL(QStringLiteral("select id, FileName from Files order by id"));
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next())
            rows.append(query.Fields(0).AsString() + QLatin1Char('|') + query.Fields(1).AsString());
        EXPECT_EQ(rows, c.rows);
    }
}

// Update and Upsert by a key: a record without a value for it, or (Update)
// whose key matches no row, changes nothing; it is rejected with the key
// named, so that Upsert does not insert it again on every run.
TEST_F(TRealSessionTest, UpdateAndUpsertRejectRecordsWithoutAUsableKey)
{
    const QString json = Dir.File(QStringLiteral("keys.json"));
    // Four records: id 1 matches a row, one has no id, one has a null id, and id 7 matches no row.
    WriteFileText(json, QStringLiteral("{\"data\":[{\"id\":1,\"name\":\"new\"},{\"name\":\"nokey\"},"
                                       "{\"id\":null,\"name\":\"nullkey\"},{\"id\":7,\"name\":\"seven\"}]}"));
    const QString noKey = QStringLiteral("no value for the update key id");
    const struct {
        const char* loadType;
        QStringList rows;      // id:name after two runs
        QStringList reasons;   // of the rejected records, in order
    } cases[] = {
        {"2", {"1:new", "2:old"}, {noKey, noKey, QStringLiteral("no row of [Orders] has this value of the update key id")}},
        {"3", {"1:new", "2:old", "7:seven"}, {noKey, noKey}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loadType);
        DBFactory->Connection().ExecSQL(QStringLiteral("delete from Orders"));
        DBFactory->Connection().ExecSQL(QStringLiteral("insert into Orders (id, name) values (1, 'old')"));
        DBFactory->Connection().ExecSQL(QStringLiteral("insert into Orders (id, name) values (2, 'old')"));
        // Each load type writes its own log, so the reasons read below come only from that case's
        // runs.
        const QString log = Dir.File(QStringLiteral("keys%1.log").arg(c.loadType));
        const QString session = Write(QStringLiteral("keys.jif"),
                                      {"ConvertType=JsonToTable", "SourceStoreType=File", "SourceFile=" + json,
                                       "DataItem={}|data", "Sublevel=1", "DestTable=Orders",
                                       QStringLiteral("LoadType=") + c.loadType, "UpdateKey=id", "ErrorsToAllow=50"});
        // A second run changes nothing more: no record is inserted twice.
        for (int run = 0; run < 2; ++run)
            ASSERT_TRUE(Run(session, log));
        TUniQuery query(&DBFactory->Connection());
        query.SetSQL(QStringLiteral("select id, name from Orders order by id"));
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next())
            rows.append(query.Fields(0).AsString() + QLatin1Char(':') + query.Fields(1).AsString());
        EXPECT_EQ(rows, c.rows);
        const QString text = ReadFileText(log);
        for (const QString& reason : c.reasons)
            EXPECT_TRUE(text.contains(reason)) << text.toStdString();
        // The converted count is the four records minus the rejected ones: 1 and 3 for Update, 2
        // and 2 for Upsert.
        EXPECT_TRUE(LogLines(log).contains(QStringLiteral("%1 records    Elapsed: 00:00:00.  %2 rows can not convert.")
                                               .arg(4 - c.reasons.size())
                                               .arg(c.reasons.size())))
            << text.toStdString();
        const QString bad = QString::fromUtf8(ReadFileBytes(Dir.File(QStringLiteral("keys_bad.txt"))));
        // The file of rejected records holds one header line plus one line per rejected record.
        EXPECT_EQ(bad.count(QLatin1Char('\n')), 1 + c.reasons.size()) << bad.toStdString();
        EXPECT_TRUE(bad.contains(QStringLiteral("nokey"))) << bad.toStdString();
    }
}

// A load type that is none of the four is refused with the file and the value.
TEST_F(TRealSessionTest, AnUnknownLoadTypeIsAnError)
{
    const QString json = Json(QStringLiteral("orders.json"), {"1"});
    // The text "Replace" is refused like the numbers outside 0 to 3.
    for (const char* value : {"99", "-1", "Replace"}) {
        SCOPED_TRACE(value);
        const QString session = Write(QStringLiteral("lt.jif"), {"ConvertType=JsonToTable", "SourceStoreType=File",
                                                                 "SourceFile=" + json, "DataItem={}|data",
                                                                 "DestTable=Orders", QStringLiteral("LoadType=") + value});
        try {
            Factory->CreateSessionFromFile(session);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(ExceptionMessage(e), session + QStringLiteral(": LoadType=") + value
                                               + QStringLiteral(" is none of 0 (Append), 1 (Replace), 2 (Update), 3 (Upsert)."));
        }
    }
    // No session was run, so the table stays empty.
    EXPECT_TRUE(Ids().isEmpty());
}

// With SaveToSqlFile set, the table stays empty. The file gets one statement per record, each
// ending in ";" and CR LF, so two records give 2 statements. The log names the file as the target.
TEST_F(TRealSessionTest, SaveToSqlFileWritesTheStatementsInsteadOfTheRows)
{
    const QString json = Json(QStringLiteral("orders.json"), {"1", "2"});
    const QString sql = Dir.File(QStringLiteral("out/orders.sql"));
    const QString log = Dir.File(QStringLiteral("sql.log"));
    const QString session = Write(QStringLiteral("sql.jif"),
                                  {"ConvertType=JsonToTable", "SourceStoreType=File", "SourceFile=" + json,
                                   "DataItem={}|data", "Sublevel=1", "DestTable=Orders", "LoadType=0",
                                   "SaveToSqlFile=" + sql, "SqlToSqlEncoding=UTF-8", "LogFile=" + log});
    ASSERT_TRUE(Run(session, log));
    EXPECT_TRUE(Ids().isEmpty());
    const QString text = QString::fromUtf8(ReadFileBytes(sql));
    EXPECT_EQ(text.count(QStringLiteral(";\r\n")), 2) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("insert into "))) << text.toStdString();
    EXPECT_TRUE(LogLines(log).contains(QStringLiteral("To File: ") + sql)) << LogLines(log).join(QLatin1Char('\n')).toStdString();
}

}  // namespace
