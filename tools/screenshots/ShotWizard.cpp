// SPDX-License-Identifier: MIT
#include "UScreenshots.h"

#include "UAmbertide.h"
#include "UConvertSessionExecuteController.h"
#include "UConvertSessionViewConfiguration.h"
#include "UConvertWizard.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UUniConnection.h"
#include "UWizardStandIns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

namespace {

// The demo: examples/orders.json into the Orders table of a new database.
QString WriteDemoSession(const QString& work, bool folder)
{
    // Disconnect comes before the file is removed, so the previous shot's connection does not hold
    // the old database; the logon then points at that path and the schema script runs in it.
    const QString db = work + QStringLiteral("/demo.accdb");
    TDBObjectFactory* target = TDBGlobalStore::TargetDBObjectFactory();
    target->GetLogon().Disconnect();
    QFile::remove(db);
    target->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + db}));
    QFile schema(QStringLiteral(AMBERTIDE_EXAMPLES "/orders-schema.sql"));
    schema.open(QIODevice::ReadOnly);
    target->Connection().ExecSQL(QString::fromUtf8(schema.readAll()));
    // Single-file and folder sessions use separate input folders, each emptied and recreated on
    // every call.
    const QString in = work + (folder ? QStringLiteral("/folder") : QStringLiteral("/file"));
    QDir(in).removeRecursively();
    QDir().mkpath(in);
    QFile demo(QStringLiteral(AMBERTIDE_EXAMPLES "/orders.json"));
    demo.open(QIODevice::ReadOnly);
    const QByteArray orders = demo.readAll();
    QStringList keys;
    if (folder) {
        // A second month of orders: the same records under new ids.
        QString february = QString::fromUtf8(orders);
        // Each id number gets 10 put in front of it, so "id": 4 becomes "id": 104; only ids
        // written with one space after the colon match.
        february.replace(QRegularExpression(QStringLiteral("\"id\": (\\d+)")), QStringLiteral("\"id\": 10\\1"));
        // Both entries hold bytes: January is the demo file unchanged and February the rewritten
        // text.
        for (const auto& [name, text] : {std::pair{"/orders-jan.json", orders}, std::pair{"/orders-feb.json", february.toUtf8()}}) {
            QFile file(in + QLatin1String(name));
            file.open(QIODevice::WriteOnly);
            file.write(text);
        }
        keys << QStringLiteral("ConvertType=JsonSetToTable") << QStringLiteral("SourceType=JsonSet")
             << QStringLiteral("DataFolder=") + in << QStringLiteral("Filter=*.json");
    } else {
        QFile file(in + QStringLiteral("/orders.json"));
        file.open(QIODevice::WriteOnly);
        file.write(orders);
        keys << QStringLiteral("ConvertType=JsonToTable") << QStringLiteral("SourceType=Json")
             << QStringLiteral("SourceStoreType=File") << QStringLiteral("SourceFile=") + in + QStringLiteral("/orders.json");
    }
    // Keys both kinds share: the target table, depth 2, the field list, the errors allowed and a
    // log file in the work folder.
    keys << QStringLiteral("DestType=Table") << QStringLiteral("DataItem=") << QStringLiteral("Sublevel=2")
         << QStringLiteral("DestTable=Orders") << QStringLiteral("LoadType=1")
         << QStringLiteral("DestFields=id***|ordered**detect per record*|customer.name***|customer.city***|amount***|paid***")
         << QStringLiteral("ErrorsToAllow=50") << QStringLiteral("LogFile=") + work + QStringLiteral("/orders.log");
    // The folder session gets the .jin ending and the single-file one .jif; OpenSessionFile is
    // handed this path.
    const QString session = work + (folder ? QStringLiteral("/orders.jin") : QStringLiteral("/orders.jif"));
    QFile file(session);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Lines are joined with CRLF under the [Load] section, the same layout the target page shot
    // writes; the file is flushed when it closes at return.
    file.write((QStringLiteral("[Load]\r\n") + keys.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return session;
}

// Which page is shot: the summary, the convert page before running, or the convert page after the
// run.
enum class TShotPage { Summary, ConvertIdle, ConvertDone };

// The page as it was shown; the wizard that owns it is gone when the harness grabs.
std::unique_ptr<QWidget> Shoot(const QString& work, bool folder, TShotPage which)
{
    RegisterWizardStandIns();
    TAmbertide* app = TAmbertide::Instance();
    const QString session = WriteDemoSession(work, folder);
    auto wizard = TConvertWizard::OpenSessionFile(session, *app->SessionObjectFactory(), *app->SessionManager());
    QWidget* page = wizard->SummaryPage();
    if (which != TShotPage::Summary) {
        page = wizard->ConvertPage();
        if (which == TShotPage::ConvertDone) {
            // Next on the summary page starts the conversion.
            wizard->SummaryPage()->NextButton()->click();
            // The run goes on a worker thread: the picture shows its end.
            const TConvertSessionExecuteController& run = wizard->Configuration().ExecuteController();
            // Waits at most 60 seconds, pumping events every 5 ms so the page takes the worker's
            // updates; a run still going at the deadline is shot unfinished.
            for (QDeadlineTimer deadline(60000); run.Running() && !deadline.hasExpired();) {
                QCoreApplication::processEvents();
                QThread::msleep(5);
            }
            // One more pass delivers updates posted as the run ended.
            QCoreApplication::processEvents();
        } else
            page->show();
    }
    // The wizard is a local, so the page is grabbed here before the wizard is destroyed on return.
    return PictureOf(page);
}

// Six shots: the single-file and folder sessions, each at the summary, before the run and after
// it.
const TShotRegistrar summary1(QStringLiteral("Wizard1To1Summary"),
                              [](const QString& w) { return Shoot(w, false, TShotPage::Summary); });
const TShotRegistrar idle1(QStringLiteral("Wizard1To1ConvertBefore"),
                           [](const QString& w) { return Shoot(w, false, TShotPage::ConvertIdle); });
const TShotRegistrar done1(QStringLiteral("Wizard1To1ConvertAfter"),
                           [](const QString& w) { return Shoot(w, false, TShotPage::ConvertDone); });
const TShotRegistrar summaryN(QStringLiteral("WizardNTo1Summary"),
                              [](const QString& w) { return Shoot(w, true, TShotPage::Summary); });
const TShotRegistrar idleN(QStringLiteral("WizardNTo1ConvertBefore"),
                           [](const QString& w) { return Shoot(w, true, TShotPage::ConvertIdle); });
const TShotRegistrar doneN(QStringLiteral("WizardNTo1ConvertAfter"),
                           [](const QString& w) { return Shoot(w, true, TShotPage::ConvertDone); });

}  // namespace
