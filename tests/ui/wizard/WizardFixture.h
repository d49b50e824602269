// SPDX-License-Identifier: MIT
#pragma once
// Wizards over real sessions: the product's application object with its
// session factory and manager, a fresh Access database per test, JSON files
// and session files in a temporary folder. The source, target and folder
// pages belong to other parts of the program; stand-ins take their roles
// (a page with one path box, controllers that copy it to the source options).

#include "TestDatabase.h"
#include "TestUtil.h"

#include "UConvertWizard.h"
#include "UDataConvertController.h"
#include "UWizardDlg.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class QMessageBox;
class TAmbertide;

// Stand-in behaviour switches, reset by the fixture.
struct TStandIns {
    static bool& DestThrows();      // the target page's check raises
    static QStringList& Validated(); // controllers asked IsValid, in order
    static QStringList& Batches();   // session files the batch dialog was opened for
    static void Register();
};

class TWizardFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // JSON lines {"id":i,"name":"n<i>"}; rows listed in bad get an id the Long column refuses.
    QString WriteJson(const QString& name, int rows, const QList<int>& bad = {});
    // A session file of the [Load] keys given after the common ones.
    QString WriteSession(const QString& name, const QStringList& keys);
    // A one-file session over rows rows into Orders.
    QString OneFileSession(int rows, const QList<int>& bad = {}, int errorsToAllow = 0);
    QString FolderSession(int files, int rowsEach);
    std::unique_ptr<TConvertWizard> Open(const QString& sessionFile);
    void ExecSql(const QString& sql);
    // Runs body on the interactive road of the application object (with its
    // exception.log and the error statistics of a run).
    void InApp(const std::function<void()>& body);
    QStringList TableRows(const QString& sql = QStringLiteral("select id, name from Orders order by id"));

    template <class T>
    static T* Find(QWidget* page, const QString& name)
    {
        T* found = page->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QStringList MemoLines(QWidget* page, const QString& name);
    // The run goes on a worker thread: waits, with the event loop running,
    // until it has ended and the convert page shows its end.
    static void AwaitRun(TConvertWizard& wizard);
    // Until the running import has committed rows into Orders: a Stop after
    // it lands in the middle of the run however fast the machine is.
    void AwaitStoredRows();
    // Answers every modal dialog that opens while action runs with handler
    // (called with the dialog) and returns the texts of the message boxes seen.
    static QStringList WithModals(const std::function<void()>& action,
                                  const std::function<void(QWidget* dialog)>& handler);

    TAmbertide* App = nullptr;
    TTestDir Dir;
    QString Database;
    QStringList Reports;  // error reports shown
};
