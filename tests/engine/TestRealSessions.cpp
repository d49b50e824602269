// Session files run end to end with the product's own JSON source, folder
// source and table destination: loaded through the factory, run by the
// executor with the log outputer of the command-line road.

#include "RealSessionFixture.h"

namespace {

TEST_F(TRealSessionTest, OneFileSessionWithARejectedRow)
{
    const QString json = Json(QStringLiteral("orders.json"), {"1", "\"x\"", "3"});
    const QString log = Dir.File(QStringLiteral("run.log"));
    const QString session = Write(QStringLiteral("one.jif"),
                                  {"ConvertType=JsonToTable", "SourceStoreType=File", "SourceFile=" + json,
                                   "DataItem={}|data", "Sublevel=1", "DestTable=Orders", "LoadType=0",
                                   "ErrorsToAllow=5", "LogFile=" + log});
    ASSERT_TRUE(Run(session, log));
    EXPECT_EQ(Ids(), (QStringList{"1", "3"}));
    const QString bad = Dir.File(QStringLiteral("orders_bad.txt"));
    EXPECT_EQ(ReadFileBytes(bad), QByteArray("\xEF\xBB\xBF\"id\",\"name\"\r\n\"x\",\"n\"\r\n"));
    const QStringList lines = LogLines(log);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Start Convert"));
    EXPECT_TRUE(lines.contains(QStringLiteral("2 records    Elapsed: 00:00:00.  1 rows can not convert.")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Total Convert Records: 2", "End Convert"}));
}

TEST_F(TRealSessionTest, FolderSessionReplacesOnceAndMovesTheConvertedFiles)
{
    DBFactory->Connection().ExecSQL(QStringLiteral("insert into Orders (id, name) values (99, 'old')"));
    Json(QStringLiteral("in/a.json"), {"1", "2"});
    WriteFileText(Dir.File(QStringLiteral("in/b.json")), QStringLiteral("{\"data\":[{\"id\":"));
    Json(QStringLiteral("in/c.json"), {"5"});
    const QString log = Dir.File(QStringLiteral("set.log"));
    const QString session = Write(QStringLiteral("set.jin"),
                                  {"ConvertType=JsonSetToTable", "DataFolder=" + Dir.File("in"), "Filter=*.json",
                                   "MoveFiles=1", "MoveToFolder=" + Dir.File("done"), "DataItem={}|data",
                                   "DestTable=Orders", "LoadType=1", "LogFile=" + log});
    QDir().mkpath(Dir.File(QStringLiteral("done")));
    ASSERT_TRUE(Run(session, log));
    EXPECT_EQ(Ids(), (QStringList{"1", "2", "5"}));
    const QStringList lines = LogLines(log);
    const int total = lines.indexOf(QStringLiteral("Total 3 files"));
    ASSERT_GE(total, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.mid(total), (QStringList{"Total 3 files", "Converted 3 files", "Succeeded 2 files",
                                             "Failed (partly) 1 files", "Failed (partly) files:", Dir.File("in/b.json")}));
    EXPECT_TRUE(QFileInfo::exists(Dir.File(QStringLiteral("done/a.json"))));
    EXPECT_TRUE(QFileInfo::exists(Dir.File(QStringLiteral("done/c.json"))));
    EXPECT_TRUE(QFileInfo::exists(Dir.File(QStringLiteral("in/b.json"))));
}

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
