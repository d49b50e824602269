// SPDX-License-Identifier: MIT
#include "TargetFixture.h"

#include "TestDatabase.h"
#include "UAccessEngine.h"
#include "UAmbertide.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UErrorReport.h"
#include "UInteractiveApplication.h"
#include "USourcePages.h"
#include "UStartup.h"
#include "UTargetClasses.h"

#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The application object is allocated on the heap and returned, and the caller owns it.
QCoreApplication* CreateTestApplication(int& argc, char** argv)
{
    return new TInteractiveApplication(argc, argv);
}

QStringList WithModals(const std::function<void()>& trigger, const std::vector<TModalHandler>& handlers,
                       bool everyHandler)
{
    QStringList texts;
    // next indexes the handler due next. It is advanced when a handler is posted, not when the
    // handler runs, so the wait loop can count handed-out handlers.
    size_t next = 0;
    // Both are QPointers, so a window that closes and is deleted reads as null instead of a
    // dangling pointer.
    QPointer<QWidget> handled;
    QPointer<QWidget> seen;
    QTimer timer;
    // The active modal window is polled every 10 ms.
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A window counts once it stays the active one for two ticks: a dialog
        // is active for a moment between a box over it closing and its own end.
        if (modal != seen) {
            seen = modal;
            return;
        }
        // A window already handed on is skipped. Example: dialog A is handled, box B over it is
        // handled, B closes, and A is active for two ticks; A differs from handled (B), so A goes
        // to the next handler.
        if (!modal || modal == handled)
            return;
        handled = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            texts.append(box->text());
        if (next < handlers.size()) {
            // Posted, not called: a timer does not fire again while its own
            // slot runs, and a handler may open the next modal window.
            const TModalHandler& handler = handlers[next++];
            QPointer<QWidget> target = modal;
            QMetaObject::invokeMethod(
                qApp, [&handler, target] { if (target) handler(target); }, Qt::QueuedConnection);
            return;
        }
        // With no handler left, the window is reported and a dialog is rejected, so the trigger
        // can return instead of blocking.
        texts.append(QStringLiteral("unexpected ") + modal->objectName());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    timer.start();
    trigger();
    // A press may open its dialog after it has returned: wait for the windows it opens to close.
    const QDeadlineTimer deadline(everyHandler ? 5000 : 300);
    // qWait processes events, so the timer and the posted handlers keep running until all handlers
    // are out and no modal window remains, or the deadline passes.
    while ((next < handlers.size() || QApplication::activeModalWidget()) && !deadline.hasExpired())
        QTest::qWait(10);
    timer.stop();
    if (everyHandler)
        EXPECT_EQ(next, handlers.size()) << "modal windows handled";
    return texts;
}

void CloseModal(QWidget* modal)
{
    // A message box gets its default button clicked, or is accepted if it has none. Other dialogs
    // are accepted, and a modal window that is not a dialog is left open.
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        box->defaultButton() ? box->defaultButton()->click() : box->accept();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->accept();
}

void TTargetTest::SetUp()
{
    // The static flag makes the startup registrations run once per process, shared by every test
    // that follows.
    static bool started = false;
    if (!started) {
        started = true;
        TAmbertide::AddStartupRegistrations();
        RunUnitStartup();
        RegisterSourcePages();
        RegisterTargetClasses();
    }
    App = TAmbertide::Instance();
    // Error reports are collected into Reports instead of shown; TearDown removes the handler
    // again.
    SetErrorReportHandler([this](const QString& message) { Reports.append(message); });
    Database = Dir.File(QStringLiteral("target.accdb"));
    AccessEngine::CreateDatabaseFile(Database);
    ASSERT_TRUE(Factory().GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + Database})));
}

void TTargetTest::TearDown()
{
    // Disconnecting lets the next test log the same global factory onto its own new file.
    Factory().GetLogon().Disconnect();
    SetErrorReportHandler(nullptr);
}

TDBObjectFactory& TTargetTest::Factory() const
{
    // The factory is the global target factory, so the fixture only borrows it.
    return *TDBGlobalStore::TargetDBObjectFactory();
}

void TTargetTest::Exec(const QString& sql)
{
    Factory().Connection().ExecSQL(sql);
}

QStringList TTargetTest::Rows(const QString& sql)
{
    return QueryRows(Factory().Connection(), sql);
}

QString TTargetTest::WriteJson(const QString& name, const QByteArray& text)
{
    const QString path = Dir.File(name);
    // mkpath creates any subfolders the name contains, such as "a" for "a/b.json", before the
    // bytes are written.
    QDir().mkpath(QFileInfo(path).path());
    WriteFileBytes(path, text);
    return path;
}

namespace {

QAccessibleInterface* AccessibleCell(QTableWidget* grid, int row, int column)
{
    // The cell comes from the grid's accessible table interface. If the grid has no table
    // interface or no such cell, the result is null and a non-fatal failure is recorded.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QAccessibleInterface* cell = table && table->tableInterface() ? table->tableInterface()->cellAt(row, column) : nullptr;
    EXPECT_NE(cell, nullptr) << "cell " << row << ", " << column;
    return cell;
}

}  // namespace

void SetCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QAccessibleInterface* cell = AccessibleCell(grid, row, column))
        cell->setText(QAccessible::Value, text);
}

QString CellText(QTableWidget* grid, int row, int column)
{
    QAccessibleInterface* cell = AccessibleCell(grid, row, column);
    return cell ? cell->text(QAccessible::Name) : QString();
}

QStringList CellChoices(QTableWidget* grid, int row, int column)
{
    QStringList choices;
    // Editing the item creates the combo box as the cell's index widget; it exists only while the
    // editor is open.
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    auto* box = qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(row, column)));
    EXPECT_NE(box, nullptr) << "no drop-down on cell " << row << ", " << column;
    for (int i = 0; box && i < box->count(); ++i)
        choices.append(box->itemText(i));
    if (box)
        emit grid->itemDelegateForColumn(column)->closeEditor(box, QAbstractItemDelegate::RevertModelCache);
    return choices;
}
