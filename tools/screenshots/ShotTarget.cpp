// SPDX-License-Identifier: MIT
#include "UScreenshots.h"

#include "UAmbertide.h"
#include "UConvertWizard.h"
#include "UCreateTableCommand.h"
#include "UCreateTableDlg.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDestTableCreator.h"
#include "UJsonSourceOptions.h"
#include "USourceTableProposal.h"
#include "UUniConnection.h"
#include "UWizardStandIns.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// The demo file in a folder of its own and a fresh target database with the Orders table.
QString PrepareDemo(const QString& work)
{
    const QString folder = work + QStringLiteral("/target");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString json = folder + QStringLiteral("/orders.json");
    QFile::copy(QStringLiteral(AMBERTIDE_EXAMPLES "/orders.json"), json);
    TDBObjectFactory* target = TDBGlobalStore::TargetDBObjectFactory();
    target->GetLogon().Disconnect();
    target->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + folder + QStringLiteral("/demo.accdb")}));
    QFile schema(QStringLiteral(AMBERTIDE_EXAMPLES "/orders-schema.sql"));
    schema.open(QIODevice::ReadOnly);
    target->Connection().ExecSQL(QString::fromUtf8(schema.readAll()));
    return json;
}

// The target page of the demo session with Orders chosen: the grid matched
// by cleaned names, the date column's format detected, the update key shown.
const TShotRegistrar page(QStringLiteral("TargetPage"), [](const QString& work) {
    RegisterWizardStandIns();
    const QString json = PrepareDemo(work);
    const QString session = QFileInfo(json).path() + QStringLiteral("/orders.jif");
    QFile file(session);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"
                              "SourceStoreType=File\r\nSourceFile=%1\r\nDataItem=\r\nSublevel=2\r\nLoadType=3\r\n")
                   .arg(json)
                   .toUtf8());
    file.close();
    TAmbertide* app = TAmbertide::Instance();
    auto wizard = TConvertWizard::OpenSessionFile(session, *app->SessionObjectFactory(), *app->SessionManager());
    QWidget* target = wizard->TargetPage();
    wizard->SummaryPage()->hide();
    target->show();
    auto* table = target->findChild<QComboBox*>(QStringLiteral("cbbDestTable"));
    table->setCurrentIndex(table->findText(QStringLiteral("Orders")));
    auto* key = target->findChild<QComboBox*>(QStringLiteral("cbbUpdateKey"));
    key->setCurrentIndex(key->findText(QStringLiteral("id")));
    return PictureOf(target);
});

// "Create Table" with the columns and types proposed from the demo file.
const TShotRegistrar dialog(QStringLiteral("CreateTableDlg"), [](const QString& work) {
    TJsonSourceOptions source;
    source.SetFileName(PrepareDemo(work));
    source.SetSublevel(2);
    source.Refresh();
    TSourceTableProposal proposal(source);
    TDestTableCreator creator(*TDBGlobalStore::TargetDBObjectFactory());
    creator.SetSource(&proposal);
    creator.Propose();
    TCreateTableDlg shown;
    std::unique_ptr<QWidget> picture;
    // The dialog is modal: grab it once it shows, then close it.
    QTimer::singleShot(0, &shown, [&] {
        picture = PictureOf(&shown);
        shown.reject();
    });
    shown.ShowModal(creator.Command());
    return picture;
});

}  // namespace
