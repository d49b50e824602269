// SPDX-License-Identifier: MIT
#pragma once
// A fresh Access database behind the product's logon and factories, session
// files written per test and run by the executor with the log outputer of the
// command-line road.

#include "TestUtil.h"

#include "UAccessDBClassInit.h"
#include "UAccessEngine.h"
#include "UConvertSession.h"
#include "UConvertSessionExecutor.h"
#include "UDBConvertObjectFactory.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBOutClasses.h"
#include "UDestOptionsClassInit.h"
#include "UEngineClassInit.h"
#include "UMarrowickSessionObjectFactory.h"
#include "UOutputer.h"
#include "USessionExecutor.h"
#include "USourceOptionsClassInit.h"
#include "UTableDestOptions.h"
#include "UUniConnection.h"
#include "UUniQuery.h"
#include "UValueParseClassInit.h"

#include <QDir>
#include <gtest/gtest.h>

// Runs sessions from files, the way the command line does. The product's class sets are
// registered, a fresh Access file is opened through the logon, and the table destination reaches
// this test's database through a target provider. Each run builds its session, executor and
// outputer from the session file path.
class TRealSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every class set is registered before any factory or session exists, since sessions are
        // built from the names these sets register.
        RegisterValueParseClasses();
        RegisterDBConnClasses();
        RegisterDBOutClasses();
        RegisterSourceOptionsClasses();
        RegisterDestOptionsClasses();
        RegisterEngineClasses();
        const QString db = Dir.File(QStringLiteral("target.accdb"));
        AccessEngine::CreateDatabaseFile(db);
        DBFactory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        // Logon takes key=value parameters. A failed logon ends SetUp, and gtest then does not run
        // the test body.
        ASSERT_TRUE(DBFactory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + db})));
        ConvertFactory.SetConnection(&DBFactory->Connection());
        // Every table destination asks this provider for its database and convert factory. The
        // lambda captures this, so TearDown clears it before the fixture goes away.
        TTableDestOptions::SetTargetProvider([this] { return TTableDestTarget{DBFactory.get(), &ConvertFactory}; });
        // id is a Long column, so Ids returns the ids in numeric order.
        DBFactory->Connection().ExecSQL(QStringLiteral("create table Orders (id Long, name Text(20))"));
        Factory = std::make_unique<TMarrowickSessionObjectFactory>();
    }
    void TearDown() override { TTableDestOptions::SetTargetProvider(nullptr); }

    QString Write(const QString& name, const QStringList& keys)
    {
        const QString path = Dir.File(name);
        // The file holds a [Load] section header followed by one line per entry of keys, each
        // ending in CR LF.
        WriteFileText(path, QStringLiteral("[Load]\r\n") + keys.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return path;
    }
    QString Json(const QString& name, const QStringList& ids)
    {
        QStringList items;
        for (const QString& id : ids)
            items.append(QStringLiteral("{\"id\":%1,\"name\":\"n\"}").arg(id));
        const QString path = Dir.File(name);
        // name may include subfolders, so the parent folder is created first.
        QDir().mkpath(QFileInfo(path).path());
        WriteFileText(path, QStringLiteral("{\"data\":[") + items.join(QLatin1Char(',')) + QStringLiteral("]}"));
        return path;
    }
    QStringList Ids()
    {
        TUniQuery query(&DBFactory->Connection());
        query.SetSQL(QStringLiteral("select id from Orders order by id"));
        query.Open();
        QStringList ids;
        // Ids are read as text, in ascending numeric order.
        for (; !query.Eof(); query.Next())
            ids.append(query.Fields(0).AsString());
        return ids;
    }
    // The log file's messages without their stamps.
    static QStringList LogLines(const QString& path)
    {
        QStringList lines;
        // For example, "[stamp] Start Convert" becomes "Start Convert". Lines not starting with
        // '[' are left out, and so are the empty parts between CR LF pairs.
        for (const QString& line : ReadFileText(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1Char('[')))
                lines.append(line.mid(line.indexOf(QStringLiteral("] ")) + 2));
        return lines;
    }
    bool Run(const QString& sessionFile, const QString& logFile)
    {
        // All three objects come from the same session file, and only the outputer is also told
        // where the log file goes.
        std::unique_ptr<TConvertSession> session = Factory->CreateSessionFromFile(sessionFile);
        std::unique_ptr<TSessionExecutor> executor = Factory->CreateExecutor(sessionFile);
        std::unique_ptr<TOutputer> outputer = Factory->CreateOutputer(sessionFile, logFile);
        executor->SetSession(session.get());
        executor->SetOutputer(outputer.get());
        // After Execute returns, the three objects are destroyed in reverse order of declaration:
        // outputer, executor, session.
        return executor->Execute();
    }

    TTestDir Dir;
    std::unique_ptr<TDBObjectFactory> DBFactory;
    // Uses DBFactory's connection. DBFactory is declared earlier, so it is destroyed after this
    // object.
    TDBConvertObjectFactory ConvertFactory;
    std::unique_ptr<TMarrowickSessionObjectFactory> Factory;
};
