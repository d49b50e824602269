// SPDX-License-Identifier: MIT
#pragma once
// A fresh Access database and a folder for JSON files per test, sessions
// built by the real factory, and an outputer that records its lines.

#include "TestDatabase.h"
#include "TestUtil.h"

#include "EngineTestClasses.h"
#include "UAccessEngine.h"
#include "UConvertSession.h"
#include "UConvertSessionExecutor.h"
#include "ULogConvertOutputer.h"
#include "UMarrowickSessionObjectFactory.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <gtest/gtest.h>
#include <functional>

// Keeps each log message in Lines in arrival order and still passes it to the base log outputer.
// It also hands each progress status to OnProgress, so a test can read the log afterwards or stop
// the run at a chosen row count.
class TRecordingOutputer : public TLogConvertOutputer {
public:
    void WriteLog(const QString& message) override
    {
        Lines.append(message);
        TLogConvertOutputer::WriteLog(message);
    }
    // The status is not passed on to the base class, so with no OnProgress set, progress is
    // dropped.
    void HandleProgress(TConvertStatus& status) override
    {
        if (OnProgress)
            OnProgress(status);
    }
    QStringList Lines;
    std::function<void(TConvertStatus&)> OnProgress;
};

// Each test gets its own temporary folder and Access file, an open connection with a dictionary on
// it, and a session factory. Sessions built by FileSession or FolderSession point their table
// destination at that connection.
class TEngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes are registered before the factory is made, so sessions built later get them.
        // The two counters are static and would otherwise carry counts over from earlier tests in
        // the same process.
        RegisterEngineTestClasses();
        TCountingAccessWriter::BeforeWorkCount = 0;
        TCountingAccessWriter::AfterWorkCount = 0;
        // The database file lives inside FDir, so tables created by one test never reach another.
        const QString file = FDir.File(QStringLiteral("test.accdb"));
        AccessEngine::CreateDatabaseFile(file);
        FConnection.SetProviderName(QStringLiteral("Access"));
        FConnection.SetDatabase(file);
        FConnection.Open();
        // The dictionary works through this already open connection; ConfigureDest later hands
        // both to every table destination.
        FDictionary.SetConnection(&FConnection);
        FFactory = std::make_unique<TMarrowickSessionObjectFactory>();
    }

    void Exec(const QString& sql) { FConnection.ExecSQL(sql); }

    // Each row's values joined by "|".
    QStringList Rows(const QString& sql) { return QueryRows(FConnection, sql); }

    QString WriteJson(const QString& name, const QByteArray& text)
    {
        const QString path = FDir.File(name);
        WriteFileBytes(path, text);
        return path;
    }

    // JSON lines {"id":..,"name":..}; rows in failing get an id the Integer column refuses.
    static QByteArray JsonLines(int count, const QList<int>& failing = {}, int firstId = 1)
    {
        QByteArray text;
        for (int i = 1; i <= count; ++i) {
            // failing holds 1-based positions. For example, JsonLines(3, {2}) gives the ids 1,
            // "bad" and 3 with the names n1, n2 and n3, so a refused row still carries its name.
            // firstId shifts both the ids and the names: JsonLines(2, {}, 7) gives ids 7 and 8.
            const QByteArray id = failing.contains(i) ? QByteArray("\"bad\"") : QByteArray::number(firstId + i - 1);
            text += "{\"id\":" + id + ",\"name\":\"n" + QByteArray::number(firstId + i - 1) + "\"}\n";
        }
        return text;
    }

    void CreateTable(const QString& table = QStringLiteral("people"))
    {
        Exec(QStringLiteral("create table [") + table + QStringLiteral("] ([id] Integer, [name] Text(50))"));
    }

    std::unique_ptr<TConvertSession> FileSession(const QString& file, const QString& table = QStringLiteral("people"))
    {
        // The session's options are reached below through dynamic_cast to references, which throws
        // std::bad_cast if the factory built other classes.
        auto session = FFactory->NewSession(*TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonToTable));
        session->ConvertTypeOptions().SetSourceStoreType(QStringLiteral("File"));
        Source(*session).SetFileName(file);
        ConfigureDest(*session, table);
        return session;
    }

    std::unique_ptr<TConvertSession> FolderSession(const QString& folder, const QString& table = QStringLiteral("people"))
    {
        auto session = FFactory->NewSession(*TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonSetToTable));
        // A JSON-set session keeps its folder choice inside the source set options, and both casts
        // depend on that layout.
        auto& set = dynamic_cast<TNItemSourceSetOptions&>(session->SourceSetOptions());
        auto& choice = dynamic_cast<TEngineFolderChoiceOptions&>(set.ChoiceOptions());
        choice.DataFolder = folder;
        // The item list is read from the folder at this call, so the JSON files must already be
        // written when FolderSession is called.
        choice.Refresh();
        ConfigureDest(*session, table);
        return session;
    }

    static TEngineJsonSourceOptions& Source(TConvertSession& session)
    {
        return dynamic_cast<TEngineJsonSourceOptions&>(session.SourceSetOptions().SourceOptions());
    }
    static TEngineTableDestOptions& Dest(TConvertSession& session)
    {
        return dynamic_cast<TEngineTableDestOptions&>(session.DestSetOptions().DestOptions());
    }

    void ConfigureDest(TConvertSession& session, const QString& table)
    {
        TEngineTableDestOptions& dest = Dest(session);
        dest.Connection = &FConnection;
        dest.Dictionary = &FDictionary;
        dest.Table = table;
        // By default no rejected row is allowed; tests that need a limit set one after the session
        // is built.
        session.MiscOptions().SetErrorsToAllow(0);
    }

    // Runs the session with a recording outputer; returns Execute's result.
    bool Run(TConvertSession& session, TRecordingOutputer& outputer, TBatchOutputer* batch = nullptr)
    {
        // Each run gets a new executor, which replaces the one from the previous run. It stays in
        // FExecutor after Execute returns, so tests can read its converter status, run result and
        // totals.
        FExecutor = std::make_unique<TConvertSessionExecutor>();
        FExecutor->SetSession(&session);
        FExecutor->SetOutputer(&outputer);
        // A null batch outputer means that no per-file calls are recorded.
        FExecutor->SetBatchOutputer(batch);
        return FExecutor->Execute();
    }

    TTestDir FDir;
    TUniConnection FConnection;
    TAccessDBDictionary FDictionary;
    std::unique_ptr<TMarrowickSessionObjectFactory> FFactory;
    std::unique_ptr<TConvertSessionExecutor> FExecutor;
};
