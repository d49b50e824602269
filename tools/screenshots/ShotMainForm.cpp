// SPDX-License-Identifier: MIT
#include "UScreenshots.h"

#include "UAccessEngineNotifyDlg.h"
#include "UAccessLogonForm.h"
#include "UAppSettings.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UFormManager.h"
#include "ULog.h"
#include "UMDIPager.h"
#include "UMainForm.h"
#include "UPostgresDBLogonOption.h"
#include "UPostgresLogonForm.h"
#include "UProductInfo.h"
#include "USmallDialogs.h"
#include "UStartTaskDlg.h"
#include "UStringList.h"
#include "UTabRenameDlg.h"
#include "UUniConnection.h"
#include "URecentFileList.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

namespace {

// The target database of the demo, logged on and remembered, with the demo
// table and its rows.
TDBObjectFactory& DemoTarget(const QString& work)
{
    // The global target factory is reused. If it is already connected to this file, it is returned
    // as is. Otherwise it is disconnected, the file is deleted and recreated by logging on, the
    // schema from the examples folder is run, and three orders are inserted.
    TDBObjectFactory* target = TDBGlobalStore::TargetDBObjectFactory();
    const QString file = work + QStringLiteral("/main-demo.accdb");
    if (target->Connection().Connected() && target->Connection().Database() == file)
        return *target;
    target->GetLogon().Disconnect();
    QFile::remove(file);
    target->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + file}));
    target->GetLogon().RememberLogon();
    QFile schema(QStringLiteral(AMBERTIDE_EXAMPLES "/orders-schema.sql"));
    schema.open(QIODevice::ReadOnly);
    target->Connection().ExecSQL(QString::fromUtf8(schema.readAll()));
    // Each row text becomes the VALUES list of an insert into Orders, so its fields follow the
    // column order set by the schema file.
    for (const char* row : {"1, '2024-01-15 09:30:00', 'Ada Byrne', 'Cork', 120.5, True",
                            "2, '2024-02-15 00:00:00', 'Ben Okafor', 'Lagos', 75, False",
                            "3, '2024-04-01 14:05:00', 'Dara Singh', 'Pune', 19.99, True"})
        target->Connection().ExecSQL(QStringLiteral("insert into Orders values (%1)").arg(QLatin1String(row)));
    return *target;
}

// The window is shown, then handed back as a QWidget pointer, the type every registrar here
// returns.
template <class T>
std::unique_ptr<QWidget> Shown(std::unique_ptr<T> window)
{
    window->show();
    return std::unique_ptr<QWidget>(std::move(window));
}

// The message box has only an OK button and is shown at once.
std::unique_ptr<QWidget> Box(const QString& title, const QString& text, QMessageBox::Icon icon)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, QMessageBox::Ok);
    return Shown(std::move(box));
}

const TShotRegistrar mainForm(QStringLiteral("MainForm"), [](const QString& work) {
    DemoTarget(work);
    // The launch dialog is switched off before the main form is made. The StartTaskDlg shot turns
    // it back on.
    SetShowLaunch(false);
    auto form = std::make_unique<TMainForm>();
    form->resize(1100, 700);
    form->show();
    QApplication::processEvents();  // its start-up: logged on already
    // A query tab and a table-data tab over Orders open only after the start-up events have been
    // processed.
    form->FormManager().OpenQuery();
    form->FormManager().OpenTableData(QStringLiteral("select * from [Orders]"));
    return std::unique_ptr<QWidget>(std::move(form));
});

const TShotRegistrar logonForm(QStringLiteral("AccessLogonForm"), [](const QString& work) {
    // The form is wired to the target's own logon option and connection. The file edit box, found
    // by object name, is filled with the connected file path.
    TDBObjectFactory& target = DemoTarget(work);
    auto form = std::make_unique<TAccessLogonForm>();
    form->SetDBLogonOption(&target.GetLogon().GetLogonOption());
    form->SetConnection(&target.Connection());
    form->SetFormUseMode(fumSingleLogon);
    form->findChild<QLineEdit*>(QStringLiteral("edtAccessFile"))->setText(target.Connection().Database());
    return Shown(std::move(form));
});

const TShotRegistrar postgresLogonForm(QStringLiteral("PostgresLogonForm"), [](const QString&) {
    // The form keeps pointers to the option and the connection, so both are static and outlive it.
    static TPostgresDBLogonOption option;
    static TUniConnection connection;
    option.Server = QStringLiteral("db.example");
    option.Port = 5432;
    option.Database = QStringLiteral("shop");
    option.Username = QStringLiteral("ann");
    option.Password = QStringLiteral("secret");
    option.SavePassword = true;
    // The option is saved under a key made of user, server, port and database in the same values
    // set above.
    option.SaveToRegistry(QStringLiteral("ann@db.example:5432:shop"));
    auto form = std::make_unique<TPostgresLogonForm>();
    form->SetDBLogonOption(&option);
    form->SetConnection(&connection);
    form->SetFormUseMode(fumSingleLogon);
    form->ShowKind();
    form->ShowOption();
    return Shown(std::move(form));
});

const TShotRegistrar engineNotice(QStringLiteral("AccessEngineNotifyDlg"), [](const QString& work) {
    return Shown(std::make_unique<TAccessEngineNotifyDlg>(work + QStringLiteral("/budget.xlsx")));
});

const TShotRegistrar launch(QStringLiteral("StartTaskDlg"), [](const QString& work) {
    // One session file is added to the recent list named here before the dialog is made.
    TRecentFileList(QStringLiteral("1To1SessionList")).Add(work + QStringLiteral("/orders.jif"));
    SetShowLaunch(true);
    static QAction road;
    // All four actions are one static QAction, and the last entry is a callback that ignores its
    // path.
    return Shown(std::make_unique<TStartTaskDlg>(TLaunchRoads{&road, &road, &road, &road, [](const QString&) {}}));
});

const TShotRegistrar convertType(QStringLiteral("SelectSourceFileTypeDlg"), [](const QString&) {
    return Shown(std::make_unique<TSelectSourceFileTypeDlg>());
});

const TShotRegistrar dbInfo(QStringLiteral("DBInfoDlg"), [](const QString& work) {
    DemoTarget(work);
    return Shown(std::make_unique<TDBInfoDlg>());
});

const TShotRegistrar logViewer(QStringLiteral("LogViewerForm"), [](const QString& work) {
    DemoTarget(work);
    // A debug line goes into the global log before the viewer is made, so the log has an entry.
    TLog::Global().Debug(QStringLiteral("Load session file: ") + work + QStringLiteral("/orders.jif"));
    return Shown(std::make_unique<TLogViewerForm>());
});

const TShotRegistrar options(QStringLiteral("LoadOptionDlg"), [](const QString&) {
    return Shown(std::make_unique<TLoadOptionDlg>(QStringLiteral("Access")));
});

const TShotRegistrar tabRename(QStringLiteral("TabRenameDlg"), [](const QString&) {
    // The tab name passed begins with a space.
    return Shown(std::make_unique<TTabRenameDlg>(QStringLiteral(" Query")));
});

const TShotRegistrar about(QStringLiteral("AboutDlg"), [](const QString&) {
    return Box(QStringLiteral("About Ambertide"), ProductInfo::AboutText(), QMessageBox::Information);
});

const TShotRegistrar systemError(QStringLiteral("SystemErrorBox"), [](const QString&) {
    return Box(QStringLiteral("System Error"),
               QStringLiteral("Form create error, please send mail to ") + ProductInfo::SupportAddress + QStringLiteral("!"),
               QMessageBox::Critical);
});

}  // namespace
